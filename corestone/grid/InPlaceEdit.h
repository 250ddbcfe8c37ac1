#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridDefs.h"

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <utility>

namespace UI::grid {

class CGridCtrl;

// Alignment styles of the editor, taken from the cell's text format.
enum : DWORD { ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2 };
// Control id of the in-place editor; its end-of-edit notice names it.
constexpr UINT IDC_INPLACE_EDIT = 8;

// The edit window laid over a cell while it is edited. It ends on losing the focus, on Enter,
// Tab, Escape and (when opened by typing) the page and arrow keys, reports the text and the
// ending key to its grid and then deletes itself. F6 and F8 wrap the selection in round or
// square brackets, F7 the whole text; F9 inserts a symbol chosen from the symbol table.
class CORESTONE_EXPORT CInPlaceEdit : public QLineEdit {
    Q_OBJECT
public:
    // rect is the cell's rectangle in the grid's client area.
    CInPlaceEdit(CGridCtrl* parent, const QRect& rect, DWORD style, UINT id, int row, int col, const QString& initText,
        UINT firstChar);
    ~CInPlaceEdit() override;

    void EndEdit();
    static void SetSymbolString(const QString& symbols);
    static QString GetSymbolString();

    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    UINT GetLastKey() const { return m_nLastChar; }
    bool IsSymbolDlgOpen() const { return m_bSymbolDlgOpen; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Shows the symbol table; (true, symbol) when one was chosen.
    std::pair<bool, QChar> ShowSpecialSymbolDlg();
    friend class CGridCtrl;
    // Typing: Escape, Tab and Enter end editing; other characters are entered. True when handled.
    bool OnChar(UINT nChar);
    // Page and arrow keys, F6 to F9. True when handled.
    bool OnKeyDown(UINT nChar, Qt::KeyboardModifiers modifiers);
    bool DoVK_F6ToF9(UINT key);
    void DoVK_F6();
    void DoVK_F7();
    void DoVK_F8();
    void DoVK_F9();
    void WrapSelection(QChar open, QChar close);
    void EndByKey(UINT key);
    void GrowToText();
    // The grid goes away: close without reporting.
    void Abandon();

    QPointer<CGridCtrl> m_pGrid;
    UINT m_nId;
    int m_nRow;
    int m_nColumn;
    QString m_sInitText;
    UINT m_nLastChar = 0;
    bool m_bExitOnArrows;
    QRect m_Rect;
    bool m_bSymbolDlgOpen = false;
    bool m_bEnded = false;

    static QString s_symbols;
};

} // namespace UI::grid
