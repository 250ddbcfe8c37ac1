#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/gdi/ColorRef.h"
#include "corestone/UI/list/ListCtrl.h"
#include "corestone/UI/list/ZTitleTip.h"

namespace UI {

class CORESTONE_EXPORT IListCtrl {
public:
    virtual ~IListCtrl() = default;
    virtual void ShowText(int row, int col, const QString& text) = 0;
};

// A report list drawn row by row with whole rows highlighted, its own colours, a title tip
// over cells too narrow for their text, label editing by Alt+click, and a notice to the owner
// (SelectionNotify with LVN_SELCHANGED_EX) after each click and key.
class CORESTONE_EXPORT CListCtrlEx : public CListCtrl, public IListCtrl {
    Q_OBJECT
public:
    static constexpr unsigned LVN_SELCHANGED_EX = 0x1000;

    Q_INVOKABLE explicit CListCtrlEx(QWidget* parent = nullptr);
    ~CListCtrlEx() override;

    // Returns whether the drawing style changed.
    bool SetFullRowSel(bool fullRow);
    bool GetFullRowSel() const { return m_bFullRowSel; }
    void SetExtendLastColumn(bool extend) { m_bClientWidthSel = extend; }

    void SetTextColor(COLORREF colour);
    void SetTextBkColor(COLORREF colour);
    void SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_clrText; }
    COLORREF GetTextBkColor() const { return m_clrTextBk; }
    COLORREF GetBkColor() const { return m_clrBkgnd; }

    // Selects the row (nothing for one out of range) after unselecting the remembered one; the
    // row is remembered either way.
    void SetCurSel(int row);
    int GetCurSel() const;
    int GetRememberedSel() const { return m_nCurSel; }
    void ShowText(int row, int col, const QString& text) override;
    void HideTitleTip();
    CZTitleTip* TitleTip() { return &m_titleTip; }

    // Columns by display position.
    int GetTrueColumnWidth(int pos) const;
    QString GetTrueItemText(int row, int pos) const;
    // The row and display position of the cell under a point of the item area.
    bool HitTestRowCol(QPoint point, int& row, int& pos) const;
    QRect GetCellRect(int row, int pos) const;

Q_SIGNALS:
    void SelectionNotify(UI::CListCtrlEx* list, unsigned code);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowTitleTip(QPoint point);
    void drawItem(QPainter* painter, int row, const QRect& rowRect) const;

    bool m_bFullRowSel = true;
    bool m_bOwnerDraw = true;
    bool m_bClientWidthSel = true;
    int m_nCurSel = -1;
    COLORREF m_clrText;
    COLORREF m_clrTextBk;
    COLORREF m_clrBkgnd;
    CZTitleTip m_titleTip;
};

} // namespace UI
