// The keyboard: navigation, the clipboard keys, Delete, F2 and typing that starts editing.
#include "corestone/grid/GridCtrl.h"

#include "corestone/UI/frame/FrameWnd.h"
#include "corestone/grid/VirtualKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace UI::grid {

// Handles keys by moving the focus cell, running clipboard commands or opening an editor.
// keyPressEvent first leaves the key to an enabled window command that claims it, then calls
// OnKeyDown with the virtual key and OnChar with the typed character, if there is one. OnKeyDown
// works out the next cell, then updates the selection, moves the focus and scrolls, in that order.
// The event override catches Tab and shortcut keys before Qt uses them itself, and input method
// text opens an editor through OnImeChar. Typing and selecting both require m_MouseMode to be
// MOUSE_NOTHING, so they do not disturb a mouse operation.
void CGridCtrl::OnKeyDown(UINT nChar, Qt::KeyboardModifiers keys)
{
    if (!IsValid(m_idCurrentCell))
        return;
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shift = keys & Qt::ShiftModifier;
    CCellID next = m_idCurrentCell;
    bool changeLine = false;

    // The letters match no case of the navigation switch below, so after the command the next cell
    // equals the focus cell and the function ends there.
    if (ctrl) {
        switch (nChar) {
        case 'C':
        case VK_INSERT: OnEditCopy(); break;
        case 'A': OnEditSelectAll(); break;
        case 'V': OnEditPaste(); break;
        case 'X': OnEditCut(); break;
        default: break;
        }
    }
    if (shift && !ctrl && nChar == VK_INSERT) {
        OnEditPaste();
        return;
    }
    // Tested again because the commands above call the owner, who may have changed the grid.
    if (!IsValid(m_idCurrentCell))
        return;

    // The four searches skip hidden rows and columns and return -1 at the edge, which leaves the
    // position as it was. From row 3 with row 4 at height 0, the row below is 5.
    auto rowBelow = [&](int row) {
        for (int r = row + 1; r < m_nRows; ++r)
            if (GetRowHeight(r) > 0)
                return r;
        return -1;
    };
    // Upwards and to the left the search stops at the fixed rows and columns, so the focus never
    // enters the headings.
    auto rowAbove = [&](int row) {
        for (int r = row - 1; r >= m_nFixedRows; --r)
            if (GetRowHeight(r) > 0)
                return r;
        return -1;
    };
    auto colRight = [&](int col) {
        for (int c = col + 1; c < m_nCols; ++c)
            if (GetColumnWidth(c) > 0)
                return c;
        return -1;
    };
    auto colLeft = [&](int col) {
        for (int c = col - 1; c >= m_nFixedCols; --c)
            if (GetColumnWidth(c) > 0)
                return c;
        return -1;
    };

    switch (nChar) {
    case VK_DELETE:
        // Empties the selected cells directly, leaving the clipboard alone. With Ctrl held nothing
        // happens.
        if (!ctrl)
            CutSelectedText();
        break;
    case VK_F2:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, QPoint(-1, -1), VK_LBUTTON);
        break;
    case VK_DOWN:
        if (const int r = rowBelow(next.row); r >= 0)
            next.row = r;
        break;
    case VK_UP:
        if (const int r = rowAbove(next.row); r >= 0)
            next.row = r;
        break;
    case VK_RIGHT:
        if (const int c = colRight(next.col); c >= 0)
            next.col = c;
        break;
    case VK_LEFT:
        if (const int c = colLeft(next.col); c >= 0)
            next.col = c;
        break;
    // Tab wraps at the end of a row: with one fixed column and five columns, (2,4) leads to (3,1).
    // Shift+Tab goes the opposite way, to the last column of the row above. At the very last or
    // first cell the position stays.
    case VK_TAB:
        if (!shift) {
            if (const int c = colRight(next.col); c >= 0) {
                next.col = c;
            } else if (next.row < m_nRows - 1) {
                if (const int r = rowBelow(next.row); r >= 0) {
                    next.row = r;
                    next.col = m_nFixedCols;
                    changeLine = true;
                }
            }
        } else {
            if (const int c = colLeft(next.col); c >= 0) {
                next.col = c;
            } else if (next.row > m_nFixedRows) {
                if (const int r = rowAbove(next.row); r >= 0) {
                    next.row = r;
                    next.col = m_nCols - 1;
                    changeLine = true;
                }
            }
        }
        break;
    case VK_NEXT: {
        const int oldTop = GetTopleftNonFixedCell().row;
        OnVScroll(SB_PAGEDOWN);
        // The focus moves by as many rows as the view did: if the top row goes from 1 to 11, row 3
        // becomes 13. When the view could not scroll, the difference is 0 and the focus goes to
        // the last row.
        const int increment = GetTopleftNonFixedCell(true).row - oldTop;
        next.row = increment ? std::min(next.row + increment, m_nRows - 1) : m_nRows - 1;
        break;
    }
    case VK_PRIOR: {
        const int oldTop = GetTopleftNonFixedCell().row;
        OnVScroll(SB_PAGEUP);
        // The difference is negative here: with the top row going from 11 to 1, row 13 becomes 3.
        // Without scrolling the focus goes to the first row below the headings.
        const int increment = GetTopleftNonFixedCell(true).row - oldTop;
        next.row = increment ? std::max(next.row + increment, m_nFixedRows) : m_nFixedRows;
        break;
    }
    case VK_HOME:
        // Home alone stays in the row; with Ctrl it goes to the first row as well.
        if (ctrl) {
            OnVScroll(SB_TOP);
                next.row = m_nFixedRows;
        }
        OnHScroll(SB_LEFT);
        next.col = m_nFixedCols;
        // Steps over hidden columns, and below over hidden rows. Both loops stop at the last
        // index, so the position stays within the grid even if everything is hidden.
        while (next.col < m_nCols - 1 && GetColumnWidth(next.col) == 0)
            ++next.col;
        while (next.row < m_nRows - 1 && GetRowHeight(next.row) == 0)
            ++next.row;
        break;
    case VK_END:
        if (ctrl) {
            OnVScroll(SB_BOTTOM);
                next.row = m_nRows - 1;
        }
        OnHScroll(SB_RIGHT);
        next.col = m_nCols - 1;
        // The mirror image of Home: searches backwards and stops at the first column and row
        // outside the headings.
        while (next.col > m_nFixedCols && GetColumnWidth(next.col) == 0)
            --next.col;
        while (next.row > m_nFixedRows && GetRowHeight(next.row) == 0)
            --next.row;
        break;
    default:
        break;
    }

    // No move means no selection change, no messages to the owner and no scrolling.
    if (next == m_idCurrentCell)
        return;

    if (m_MouseMode == MOUSE_NOTHING) {
        m_PrevSelectedCellMap.clear();
        // The mouse mode is borrowed for the OnSelecting call, to select whole rows in list mode
        // and cells otherwise, and is reset right after.
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        // With Shift the start cell stays, so the selection grows from it: starting at (2,1), two
        // presses of Shift+Down reach (4,1) with the start still (2,1). For Tab, Shift only means
        // backwards, so the start moves along.
        if (!shift || nChar == VK_TAB)
            m_SelectionStartCell = next;
        SendMessageToParent(next.row, next.col, GVN_SELCHANGING);
        OnSelecting(next);
        SendMessageToParent(next.row, next.col, GVN_SELCHANGED);
        m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);

    if (!IsCellVisible(next)) {
        // Scroll one step in the direction of the key; EnsureVisible then does whatever is still
        // missing.
        switch (nChar) {
        case VK_RIGHT: OnHScroll(SB_LINERIGHT); break;
        case VK_LEFT: OnHScroll(SB_LINELEFT); break;
        case VK_DOWN: OnVScroll(SB_LINEDOWN); break;
        case VK_UP: OnVScroll(SB_LINEUP); break;
        case VK_TAB:
            // After a wrap the new cell is at the other end of the row, so the view jumps there
            // sideways instead of moving by one column.
            if (changeLine) {
                OnVScroll(shift ? SB_LINEUP : SB_LINEDOWN);
                SetScrollPos32(SB_HORZ, shift ? horizontalScrollBar()->maximum() : 0);
            } else {
                OnHScroll(shift ? SB_LINELEFT : SB_LINERIGHT);
                    }
            break;
        default: break;
        }
        EnsureVisible(next);
        viewport()->update();
    } else {
        EnsureVisible(next);
    }
}

// Typing opens the editor on the focus cell, with the character passed along. Escape never does,
// nor does Tab while the grid uses it to move.
void CGridCtrl::OnChar(UINT nChar, Qt::KeyboardModifiers keys)
{
    if (!(keys & Qt::ControlModifier) && m_MouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE
        && !(m_bHandleTabKey && nChar == VK_TAB))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, QPoint(-1, -1), nChar);
}

// As OnChar, but without the Tab test. A character of 0 is let through, which inputMethodEvent
// uses to open an editor for a composition.
void CGridCtrl::OnImeChar(UINT nChar, Qt::KeyboardModifiers keys)
{
    if (!(keys & Qt::ControlModifier) && m_MouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE)
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, QPoint(-1, -1), nChar);
}

namespace {

// The character a key press types into a cell, 0 when none: printable text and the keys
// that produce a character on Windows (Backspace, Tab, Enter, Escape). Delete types nothing.
UINT typedCharacter(const QKeyEvent* event)
{
    // These keys are decided by key code, because the test for control characters further down
    // would drop them.
    switch (event->key()) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Delete: return 0;
    default: break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    // Converted to UCS-4 so that a character stored as a surrogate pair arrives whole rather than
    // as its first half.
    const char32_t ch = text.toUcs4().value(0);
    // Ctrl with a letter can yield a control character, such as 0x03 for Ctrl+C, which must not
    // start an edit.
    if (ch < 0x20 || ch == 0x7F)
        return 0;
    return static_cast<UINT>(ch);
}

// Includes Shift+Delete but not Ctrl+A, unlike isGridShortcut. Masking the modifiers keeps others,
// such as the keypad flag, from spoiling the comparison.
bool isClipboardKey(const QKeyEvent* event)
{
    const UINT vk = virtualKeyOf(event);
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier)
        return vk == 'C' || vk == 'X' || vk == 'V' || vk == VK_INSERT;
    return mods == Qt::ShiftModifier && (vk == VK_INSERT || vk == VK_DELETE);
}

// A key that an enabled command of the grid's window holds is the window's, as accelerators
// come before the focused control: in the main window F2 makes a folder whatever has the focus.
// The clipboard commands act on the active view, whose grid then moves whole items as the
// tool-bar buttons do; a grid outside it keeps those keys for its cells. Grids in windows whose
// commands hold no such key (dialogs) keep every key of their own.
bool windowCommandTakes(const QWidget* grid, const QKeyEvent* event)
{
    QWidget* window = grid->window();
    const QKeySequence pressed(event->keyCombination());
    const QList<QAction*> actions = window->actions();
    const bool held = std::any_of(actions.begin(), actions.end(),
        [&](const QAction* action) { return action->isEnabled() && action->shortcuts().contains(pressed); });
    // Other keys go to the window as soon as a command holds them; clipboard keys need the further
    // test for the active view.
    if (!held || !isClipboardKey(event))
        return held;
    const QWidget* view = UI::GetActiveView(window);
    // Without an active view the grid keeps its clipboard keys.
    return view && (view == grid || view->isAncestorOf(grid));
}

// The modifiers must match exactly, so Ctrl+Shift+C, for one, is not claimed.
bool isGridShortcut(const QKeyEvent* event)
{
    const UINT vk = virtualKeyOf(event);
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier)
        return vk == 'C' || vk == 'X' || vk == 'V' || vk == 'A' || vk == VK_INSERT;
    if (mods == Qt::ShiftModifier)
        return vk == VK_INSERT;
    if (mods == Qt::NoModifier)
        return vk == VK_F2 || vk == VK_DELETE;
    return false;
}

} // namespace

void CGridCtrl::keyPressEvent(QKeyEvent* event)
{
    // An ignored event travels on to the parent widget.
    if (windowCommandTakes(this, event)) {
        event->ignore();
        return;
    }
    // The key acts first, then its character. Delete types none, so it empties the cells without
    // opening an editor; Tab moves the focus cell, and OnChar then declines it if m_bHandleTabKey
    // is set.
    OnKeyDown(virtualKeyOf(event), event->modifiers());
    if (const UINT ch = typedCharacter(event))
        OnChar(ch, event->modifiers());
    // Escape is not the grid's: a dialog holding it closes.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        event->accept();
}

bool CGridCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // Another window takes the mouse: no selecting goes on behind it.
        OnCaptureChanged();
    } else if (event->type() == QEvent::ShortcutOverride) {
        // The grid's own keys, unless an enabled command of the window holds them.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut.
        if (isGridShortcut(key) && !windowCommandTakes(this, key)) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget's own event handling would use Tab to move the focus to another widget, so it is
        // diverted here. Ctrl+Tab is left alone.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_bHandleTabKey
            && !(key->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Passes input method text to the open editor of the focus cell. If there is none, it tries to
// open one first.
void CGridCtrl::inputMethodEvent(QInputMethodEvent* event)
{
    QWidget* editor = nullptr;
    if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
        editor = cell->GetEditWnd();
    if (!editor) {
        const QString commit = event->commitString();
        if (!commit.isEmpty()) {
            // The first character opens the editor as typing does; the rest goes into it.
            const char32_t first = commit.toUcs4().value(0);
            OnImeChar(static_cast<UINT>(first), Qt::NoModifier);
            // A character beyond the basic plane takes two QChars. For "ab" the editor opens with
            // "a", one unit is skipped and "b" is sent on.
            const qsizetype used = QChar::requiresSurrogates(first) ? 2 : 1;
            QInputMethodEvent rest(event->preeditString(), event->attributes());
            rest.setCommitString(commit.mid(used));
            // Looked up anew, as the edit may have been refused; without an editor the rest of the
            // text is dropped.
            if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
                if ((editor = cell->GetEditWnd()))
                    QCoreApplication::sendEvent(editor, &rest);
        } else if (!event->preeditString().isEmpty()) {
            // Composition starts: an empty editor shows it.
            OnImeChar(0, Qt::NoModifier);
            // No character has been used up yet, so the editor gets the event unchanged.
            if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
                if ((editor = cell->GetEditWnd()))
                    QCoreApplication::sendEvent(editor, event);
        }
        event->accept();
        return;
    }
    QCoreApplication::sendEvent(editor, event);
}

QVariant CGridCtrl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // A grid that cannot be edited has no use for an input method.
    if (query == Qt::ImEnabled)
        return m_bEditable;
    if (query == Qt::ImCursorRectangle) {
        auto* self = const_cast<CGridCtrl*>(this);
        QRect rect;
        // Reports a cursor one pixel wide at the left edge of the focus cell, as tall as the cell,
        // so the input method can place its window there. If the cell has no rectangle, an empty
        // one is returned.
        if (self->GetCellRect(m_idCurrentCell, &rect))
            return QRect(rect.topLeft(), QSize(1, rect.height()));
        return QRect();
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

} // namespace UI::grid
