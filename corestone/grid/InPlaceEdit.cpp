/*
 * Carries one cell edit from the starting key to the report to the grid. The constructor picks the
 * first text and selection from that key. Later keys pass event, then keyPressEvent, which offers
 * them to OnKeyDown and OnChar before the line edit sees them. An ending key and a loss of focus
 * both lead to EndEdit, which reports once and schedules the deletion. The formula keys rewrite
 * the whole text, so they read the selection first and restore it shifted.
 */
#include "corestone/grid/InPlaceEdit.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"
#include "corestone/grid/DlgSpecSymbol.h"
#include "corestone/grid/GridCtrl.h"
#include "corestone/grid/VirtualKeys.h"
#include "platform/widgets/OneLineEdit.h"

#include <QFontMetrics>
#include <QKeyEvent>

namespace UI::grid {

// Shared by all editors and handed to the symbol dialog each time it opens, so a new string takes
// effect at the next F9.
QString CInPlaceEdit::s_symbols;

// The viewport is the Qt parent, so rect fits its coordinates and the editor is deleted along with
// it. An editor opened with VK_LBUTTON keeps the arrow keys for moving the caret; any other
// starting key lets them end editing.
CInPlaceEdit::CInPlaceEdit(CGridCtrl* parent, const QRect& rect, DWORD style, UINT id, int row, int col,
    const QString& initText, UINT firstChar)
    : QLineEdit(parent ? parent->viewport() : nullptr)
    , m_pGrid(parent)
    , m_nId(id)
    , m_nRow(row)
    , m_nColumn(col)
    , m_sInitText(initText)
    , m_bExitOnArrows(firstChar != VK_LBUTTON)
    , m_Rect(rect)
{
    setObjectName(QStringLiteral("InPlaceEdit"));
    setAttribute(Qt::WA_InputMethodEnabled);
    if (style & ES_RIGHT)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & ES_CENTER)
        setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (parent)
        if (const QFont* font = parent->GetGridFont())
            setFont(*font);
    setGeometry(rect);
    setText(initText);
    show();
    setFocus(Qt::OtherFocusReason);

    // The GV_KEYSTART bit separates keys from characters: the Left key arrives as 0x10025 and
    // selects the text, while a typed '%' is plain 0x25 and replaces it.
    switch (firstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
    case VK_BACK:
        setCursorPosition(static_cast<int>(text().size()));
        break;
    case VK_TAB:
    case GV_KEYSTART | VK_PRIOR:
    case GV_KEYSTART | VK_NEXT:
    case GV_KEYSTART | VK_END:
    case GV_KEYSTART | VK_HOME:
    case GV_KEYSTART | VK_LEFT:
    case GV_KEYSTART | VK_UP:
    case GV_KEYSTART | VK_RIGHT:
    case GV_KEYSTART | VK_DOWN:
        selectAll();
        break;
    case 0:
        // Only the visible text goes; m_sInitText still holds the old one for Escape.
        clear();
        break;
    default:
        // A character above 0xFFFF needs two UTF-16 units, so it cannot pass through a single
        // QChar.
        setText(firstChar > 0xFFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&firstChar), 1)
                                   : QString(QChar(static_cast<char16_t>(firstChar))));
        setCursorPosition(static_cast<int>(text().size()));
        GrowToText();
        break;
    }
    platform::keepOneLine(this);
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::SetSymbolString(const QString& symbols) { s_symbols = symbols; }
QString CInPlaceEdit::GetSymbolString() { return s_symbols; }

bool CInPlaceEdit::event(QEvent* event)
{
    // The editor wants every key, Tab included, and claims the keys it uses before any
    // shortcut of the window does.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const UINT vk = virtualKeyOf(key);
        switch (vk) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_TAB:
        case VK_F6:
        case VK_F7:
        case VK_F8:
        case VK_F9:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
            event->accept();
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget would use Tab to move the focus before keyPressEvent saw it, so both forms are
        // passed on by hand.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    const UINT vk = virtualKeyOf(event);
    // The keys that may leave the cell or edit a formula come first; what OnKeyDown declines and
    // is not Enter, Escape or Tab is ordinary line editing.
    if (OnKeyDown(vk, event->modifiers()))
        return;
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB) {
        OnChar(vk);
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (!event->text().isEmpty())
        GrowToText();
}

void CInPlaceEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    GrowToText();
}

bool CInPlaceEdit::OnChar(UINT nChar)
{
    switch (nChar) {
    case VK_ESCAPE:
        // The old text goes back before the end is reported, so the grid receives it unchanged
        // together with VK_ESCAPE.
        setText(m_sInitText);
        EndByKey(nChar);
        return true;
    case VK_TAB:
    case VK_RETURN:
        EndByKey(nChar);
        return true;
    default:
        return false;
    }
}

bool CInPlaceEdit::OnKeyDown(UINT nChar, Qt::KeyboardModifiers modifiers)
{
    switch (nChar) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (m_bExitOnArrows || (modifiers & Qt::ControlModifier)) {
            EndByKey(nChar);
            return true;
        }
        // Returning false lets QLineEdit move the caret as usual.
        return false;
    case VK_F6:
    case VK_F7:
    case VK_F8:
    case VK_F9:
        return DoVK_F6ToF9(nChar);
    default:
        return false;
    }
}

// Ending by a key hands the focus to the grid; the focus loss ends editing. Should the focus
// not move (an inactive window), editing ends all the same.
void CInPlaceEdit::EndByKey(UINT key)
{
    // Must be set before the focus moves, because the focus loss runs EndEdit at once and reports
    // this key. The EndEdit call below then finds m_bEnded set and returns.
    m_nLastChar = key;
    if (m_pGrid)
        m_pGrid->setFocus(Qt::OtherFocusReason);
    EndEdit();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A pop-up (the input method's, a context menu) takes the focus only for a moment.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // The symbol dialog takes the focus too, but editing goes on after it closes.
    if (!m_bSymbolDlgOpen)
        EndEdit();
}

void CInPlaceEdit::GrowToText()
{
    const QFontMetrics fm(font());
    const int needed = fm.horizontalAdvance(text() + QStringLiteral("  "));
    if (needed <= m_Rect.width())
        return;
    // With left 10, width 50 and 80 pixels needed, the right edge moves from 59 to 89; a viewport
    // 85 wide holds it at 84.
    int right = m_Rect.left() + needed - 1;
    if (m_pGrid)
        right = std::min(right, m_pGrid->viewport()->width() - 1);
    // The limit may leave nothing to gain; the editor never shrinks, not even when text is
    // deleted.
    if (right <= m_Rect.right())
        return;
    m_Rect.setRight(right);
    setGeometry(m_Rect);
}

void CInPlaceEdit::EndEdit()
{
    // Once only: the grid's handling of the end may take the focus from this editor. Another
    // editor that loses the keyboard meanwhile ends on its own.
    if (m_bEnded)
        return;
    m_bEnded = true;
    GV_DISPINFO info;
    info.hdr.hwndFrom = nullptr;
    info.hdr.idFrom = static_cast<int>(m_nId);
    info.hdr.code = GVN_ENDLABELEDIT;
    info.item.mask = GVIF_TEXT | GVIF_PARAM;
    info.item.row = m_nRow;
    info.item.col = m_nColumn;
    info.item.strText = text();
    // Stays 0 when editing ended by a loss of focus rather than by a key.
    info.item.lParam = static_cast<LPARAM>(m_nLastChar);
    if (m_pGrid) {
        long result = 0;
        m_pGrid->OnEndInPlaceEdit(&info.hdr, &result);
    }
    hide();
    // Not a plain delete, since this often runs inside the editor's own event handlers, which
    // still use the object after returning from here.
    deleteLater();
}

// With m_bEnded set, a later EndEdit returns before it reports, hides or deletes, so removing the
// widget is left to the grid or the Qt parent.
void CInPlaceEdit::Abandon()
{
    m_bEnded = true;
    m_pGrid = nullptr;
}

// ---- formula keys

bool CInPlaceEdit::DoVK_F6ToF9(UINT key)
{
    switch (key) {
    case VK_F6: DoVK_F6(); return true;
    case VK_F7: DoVK_F7(); return true;
    case VK_F8: DoVK_F8(); return true;
    case VK_F9: DoVK_F9(); return true;
    default: return false;
    }
}

void CInPlaceEdit::WrapSelection(QChar open, QChar close)
{
    QString s = text();
    // Without a selection start and end are both the caret, which gives an empty pair of brackets
    // with the caret between them.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : start;
    // The closing bracket goes in first so that start stays valid. With "b" selected in "a+b",
    // start is 2 and end 3: the text becomes "a+b)", then "a+(b)", and the selection moves to 3.
    s.insert(end, close);
    s.insert(start, open);
    setText(s);
    if (end > start)
        setSelection(start + 1, end - start);
    else
        setCursorPosition(start + 1);
    GrowToText();
}

void CInPlaceEdit::DoVK_F6() { WrapSelection(u'(', u')'); }

void CInPlaceEdit::DoVK_F8() { WrapSelection(u'[', u']'); }

void CInPlaceEdit::DoVK_F7()
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : start;
    // One character is added in front, so the caret or selection moves by one to stay on the same
    // text: in "a+b" a caret at 1 goes to 2 in "(a+b)".
    setText(u'(' + text() + u')');
    if (end > start)
        setSelection(start + 1, end - start);
    else
        setCursorPosition(start + 1);
    GrowToText();
}

void CInPlaceEdit::DoVK_F9()
{
    // Read before the dialog opens; the chosen symbol replaces this range, or goes in at the caret
    // when nothing is selected.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : start;
    const auto [chosen, symbol] = ShowSpecialSymbolDlg();
    if (chosen) {
        QString s = text();
        s.replace(start, end - start, symbol);
        setText(s);
        setCursorPosition(start + 1);
        GrowToText();
    }
    // Done after a cancel as well, because the dialog took the activation and editing continues.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

std::pair<bool, QChar> CInPlaceEdit::ShowSpecialSymbolDlg()
{
    // Set before exec, since opening the dialog already costs the editor its focus, and cleared
    // afterwards so that the next loss ends editing again.
    m_bSymbolDlgOpen = true;
    CResourceHandleGuard guard;
    CDlgSpecSymbol dlg(s_symbols, nullptr);
    const int result = dlg.exec();
    m_bSymbolDlgOpen = false;
    if (result == QDialog::Accepted)
        return {true, dlg.GetChosenSymbol()};
    return {false, QChar()};
}

} // namespace UI::grid
