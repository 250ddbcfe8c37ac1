#pragma once

#include "corestone/UI/DialogEx/DialogExExport.h"
#include "platform/gdi/ColorRef.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace UI {
struct LOGFONTW;
}

// The pop-up laid exactly over a cell whose text does not fit, showing the whole text. It lets
// every mouse event through to the window below and hides itself as soon as the mouse leaves
// the cell or a key or button is pressed. Plotpad, which links no other library, compiles its
// own copy and keeps it hidden like the dialog base, so only corestone's is exported.
class DIALOGEX_EXPORT CGridTitleTip : public QWidget {
    Q_OBJECT
public:
    CGridTitleTip();
    ~CGridTitleTip() override;

    void SetParentWnd(QWidget* parent) { m_pParentWnd = parent; }
    QWidget* GetParentWnd() const { return m_pParentWnd; }
    virtual bool Create(QWidget* parent);
    virtual void DestroyWindow();
    bool IsCreated() const { return m_bCreated; }

    // rectTitle and hoverRect are GDI rectangles in the parent's client coordinates; colours of
    // CLR_DEFAULT keep the tool-tip colours.
    void Show(QRect rectTitle, const QString& text, int xOffset = 0, const QRect* hoverRect = nullptr,
        const UI::LOGFONTW* font = nullptr, UI::COLORREF textClr = UI::CLR_DEFAULT, UI::COLORREF backClr = UI::CLR_DEFAULT);
    void Hide();

    QString shownText() const { return m_strShown; }
    QRect hoverRectGlobal() const { return m_rectHover; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_pParentWnd;
    QRect m_rectTitle;
    QRect m_rectHover; // in global coordinates
    bool m_bCreated = false;
    QString m_strShown;
    QFont m_font;
    UI::COLORREF m_crText = UI::CLR_DEFAULT;
    UI::COLORREF m_crBack = UI::CLR_DEFAULT;
};
