/*
 * Shows a formula's variables and turns away typed texts that are no value. ValidateEdit records a
 * refusal and queues TellRefusal, which shows the message and reopens the cell. EndValueEditing
 * does not wait for the queue but tells the refusal at once, and the queued call then finds
 * nothing left to tell. OnEndInPlaceEdit and eventFilter use IsRefused to stop the move to another
 * cell beforehand.
 */
#include "formwell/widgets/ParamGrid.h"

#include "formwell/model/VarValue.h"

#include "corestone/grid/InPlaceEdit.h"
#include "corestone/grid/VirtualKeys.h"
#include "corestone/services/VorlinComAppDataDir.h"
#include "platform/msgbox/MessageBox.h"

#include <QKeyEvent>
#include <stdexcept>

namespace UI {
namespace {

const int kDefaultWidths[] = {20, 75, 75};

// The settings file as this grid names it; empty (widths not kept) when its folder can be
// neither found nor made.
QString settingsFile()
{
    try {
        return myfile::CVorlinComAppDataDir::Singleton().GetDir() + QStringLiteral("/Merovast.ini");
    } catch (const std::overflow_error&) {
        return QString();
    }
}

} // namespace

CParamGrid::CParamGrid(QWidget* parent)
    : CTallysheetCtrl(false, parent)
{
    ColWidths().InitDef(kDefaultWidths, 3, settingsFile(), QStringLiteral("CParamGrid"));
}

CParamGrid::~CParamGrid() = default;

void CParamGrid::DoDelContent()
{
    if (GetRowCount() > 1)
        SetRowCount(1);
}

int CParamGrid::FindRow(const QString& name)
{
    // Row 0 is the head row and is not searched, which leaves 0 free to mean not found.
    for (int row = GetRowCount() - 1; row > 0; --row) {
        if (GetItemText(row, 1) == name)
            return row;
    }
    return 0;
}

void CParamGrid::ReplaceVal(const QString& name, const QString& value)
{
    const int row = FindRow(name);
    if (row <= 0)
        return;
    SetItemText(row, 2, value);
    viewport()->update();
}

// An unchanged text does not count as refused, even when it is no value, so such a cell can be
// left with the usual keys.
bool CParamGrid::IsRefused(int row, int col, const QString& text)
{
    return row > 0 && col == 2 && IsValid(row, col) && text != GetItemText(row, col)
           && !formu::CVarValue(text).IsValue();
}

bool CParamGrid::ValidateEdit(int row, int col, const QString& text)
{
    if (row <= 0 || col != 2 || formu::CVarValue(text).IsValue())
        return CTallysheetCtrl::ValidateEdit(row, col, text);
    // Told once the edit has ended: a message box inside the editor's focus change would
    // leave a clicked button pressed.
    const bool queued = m_refused.has_value();
    // A newer refusal replaces one not yet told, and only the first queues a call: two refusals in
    // a row give one message, about the second.
    m_refused = Refused {row, GetItemText(row, 1), text};
    if (!queued)
        QMetaObject::invokeMethod(this, [this] { TellRefusal(); }, Qt::QueuedConnection);
    return false;
}

void CParamGrid::OnEndInPlaceEdit(UI::grid::NMHDR* header, long* result)
{
    if (header && header->code == UI::grid::GVN_ENDLABELEDIT) {
        UI::grid::GV_ITEM& item = reinterpret_cast<UI::grid::GV_DISPINFO*>(header)->item;
        // A refused text keeps the user on its cell: no Enter walk, no move by Tab or arrow.
        if (IsRefused(item.row, item.col, item.strText))
            item.lParam = 0;
    }
    // Runs after the change above, so that the base class sees the cleared lParam.
    CTallysheetCtrl::OnEndInPlaceEdit(header, result);
}

bool CParamGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<UI::grid::CInPlaceEdit*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor
            && IsRefused(editor->GetRow(), editor->GetColumn(), editor->text())) {
            // Ended as by Enter, but without the walk on: the refusal reopens the cell.
            setFocus(Qt::OtherFocusReason);
            editor->EndEdit();
            return true;
        }
    }
    return CTallysheetCtrl::eventFilter(watched, event);
}

bool CParamGrid::TellRefusal()
{
    if (!m_refused)
        return false;
    // Taken out before the message box opens, because the box runs its own event loop, in which a
    // queued call would tell the same refusal again.
    const Refused refused = std::move(*m_refused);
    m_refused.reset();
    // The rows may have been refilled for another formula since the refusal. If row 2 was a and is
    // now b, the refusal is dropped.
    if (!isVisible() || refused.row >= GetRowCount() || GetItemText(refused.row, 1) != refused.name)
        return false;
    platform::messageBox(formu::CVarValue(refused.text).GetRefusal(refused.name), QString(),
                         platform::MB_OK | platform::MB_ICONWARNING, window());
    SelectCell(refused.row, 2);
    // The editor opens on the cell's old value, so the refused text is put back for the user to
    // correct.
    OnEditCell(refused.row, 2, QPoint(-1, -1), UI::grid::VK_LBUTTON);
    if (QLineEdit* edit = GetEditWnd())
        edit->setText(refused.text);
    return true;
}

bool CParamGrid::EndValueEditing()
{
    EndEditing();
    return !TellRefusal();
}

void CParamGrid::GetHeadNames(QStringList& names) const
{
    names = {QStringLiteral(" "), QStringLiteral("名称"), QStringLiteral("值")};
}

std::pair<CParamGrid::DWORD, CParamGrid::DWORD> CParamGrid::GetColTextColor(int, int, int col) const
{
    return {RGB(0, 0, 0), col == 1 ? RGB(0x80, 0xC4, 0xFF) : RGB(0xFF, 0xFF, 0xFF)};
}

} // namespace UI
