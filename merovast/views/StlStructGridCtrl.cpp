/*
 * Specialises the tallysheet grid for calculation items: it supplies headings, widths, colours and
 * read-only flags per column, and handles selection, keys, clipboard commands and the right
 * button. Selecting a type, specification or grade cell of an unlocked item row attaches one of
 * three tip providers and shows its list; the choice is later written into the cell and reported
 * through CellChange. Clipboard commands and dialog edits work on item indexes, so grid rows are
 * first mapped to items, and a row without an item ends the operation.
 */
#include "merovast/views/StlStructGridCtrl.h"

#include "merovast/panes/PaneSupport.h"

#include "corestone/UI/controls/MyCmdUI.h"
#include "corestone/grid/GridCell.h"
#include "formwell/model/vlSingleton.h"
#include "include/IGridMsgRecive.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "platform/gdi/ColorRef.h"
#include "stagehand/control/ControlMV.h"
#include "stagehand/ui/ICmd4UI.h"
#include "tallysheet/tip/DlgShowTipImp.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <iterator>
#include <stdexcept>

using UI::RGB;
using namespace UI::grid;

namespace {

// One width per column, in the order of the Column enum. A new column needs its width at the same
// place, since a missing initialiser would become 0.
const int kDefaultWidths[CStlStructGridCtrl::columnCount] = {40, 80, 60, 80, 60, 135, 100, 150, 60};

constexpr UI::COLORREF kBlack = RGB(0, 0, 0);
constexpr UI::COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr UI::COLORREF kLightGreen = RGB(0xC0, 0xFF, 0xC0);
constexpr UI::COLORREF kGreen = RGB(0x40, 0xFF, 0xC0);
constexpr UI::COLORREF kLightYellow = RGB(0xFF, 0xFF, 0xC0);

// A sub-row's tint: light yellow mixed half and half with the item row's colour, per channel,
// the fraction dropped.
constexpr UI::COLORREF mixWithLightYellow(UI::COLORREF colour)
{
    // kLightGreen gives red (192 + 255) / 2 = 223, green 255 and blue 192; kGreen gives red (64 +
    // 255) / 2 = 159.
    return RGB((UI::GetRValue(colour) + UI::GetRValue(kLightYellow)) / 2,
               (UI::GetGValue(colour) + UI::GetGValue(kLightYellow)) / 2,
               (UI::GetBValue(colour) + UI::GetBValue(kLightYellow)) / 2);
}

// Single line, vertically centred, no prefix, end ellipsis.
constexpr CStlStructGridCtrl::DWORD kCellFormat = 0x4 | 0x20 | 0x800 | 0x8000;

} // namespace

CStlStructGridCtrl::CStlStructGridCtrl(QWidget* parent)
    : CTallysheetCtrl(true, parent)
{
    // The section name is the key under which the widths are kept in the settings file; changing
    // it would orphan widths already stored there.
    ColWidths().InitDef(kDefaultWidths, columnCount, panes::SettingsFilePath(), QStringLiteral("CStlStructGridCtrl"));
    m_specTips.SetDialogParent(this);
}

CStlStructGridCtrl::~CStlStructGridCtrl() = default;

// ---- layout and look

void CStlStructGridCtrl::GetHeadNames(QStringList& names) const
{
    names = {QStringLiteral("序号"),         QStringLiteral("名称/部位"), QStringLiteral("类型"),
             QStringLiteral("规格"),         QStringLiteral("材质"),      QStringLiteral("工程量计算公式"),
             QStringLiteral("个数计算公式"), QStringLiteral("计算结果"),  QStringLiteral("注释")};
}

int CStlStructGridCtrl::GetHeadCount() const { return columnCount; }

void CStlStructGridCtrl::ApplyDefaultWidths()
{
    // Measured as the grid measures a cell of the index column for its own sizing, so a
    // component of thousands of items shows every number whole at the font really used.
    CGridCell widest;
    widest.SetGrid(this);
    widest.SetState(GVIS_FIXED | GVIS_FIXEDCOL);
    widest.SetFormat(IndexFormat);
    widest.SetImage(1);
    widest.SetText(QStringLiteral("9999"));
    int widths[columnCount];
    std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), widths);
    // The maximum keeps a small font from narrowing the column below its default: a measured 31
    // leaves 40, a measured 52 gives 52.
    widths[colIndex] = std::max(widths[colIndex], widest.GetCellExtent(nullptr).width());
    // Path and section are handed back unchanged, so only the index column's default differs from
    // what the constructor registered.
    ColWidths().InitDef(widths, columnCount, ColWidths().GetIniPath(), ColWidths().GetSection());
    ColWidths().SetColumnWidth(this);
}

CStlStructGridCtrl::DWORD CStlStructGridCtrl::GetColFormat(int) const { return kCellFormat; }

bool CStlStructGridCtrl::IsItemRow(int row) const
{
    // The cast is there because this const query uses a base lookup that is not const.
    return const_cast<CStlStructGridCtrl*>(this)->IsHeadRow(row);
}

bool CStlStructGridCtrl::IsDirectEditFormula(int row, int subRow) const
{
    const int item = const_cast<CStlStructGridCtrl*>(this)->ItemRowFrmGridRow(row);
    // A row that belongs to no item is answered here, so the model is not asked about a negative
    // index.
    if (item < 0)
        return false;
    try {
        const auto* proxy = static_cast<const CCurNodeProxy*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_CUR_NODE));
        return proxy->IsDirectEditFormula(item, subRow);
    } catch (const std::overflow_error&) {
        return false; // no document: nothing to type into
    }
}

bool CStlStructGridCtrl::GetColDock(int row, int col) const
{
    // Both ends are included, columns 1 to 6, which leaves out the index, the result and the note;
    // sub-rows answer false throughout.
    return col >= colName && col <= colCountFormula && IsItemRow(row);
}

CStlStructGridCtrl::CellLook CStlStructGridCtrl::GetColLook(int row, int subRow, int col) const
{
    // One answer for colours and read-only state: the formula mode is asked of the model once.
    const bool sub = subRow > 0;
    switch (col) {
    case colType:
    case colGrade:
    case colResult:
        return {kBlack, sub ? mixWithLightYellow(kLightGreen) : kLightGreen, true};
    case colFormula:
        // Only a directly edited formula is white and writable. Otherwise the case falls through
        // to the specification's look, green and read-only, so the two cases must stay adjacent.
        if (IsDirectEditFormula(row, subRow))
            return {kBlack, kWhite, false};
        [[fallthrough]];
    case colSpec:
        return {kBlack, sub ? mixWithLightYellow(kGreen) : kGreen, true};
    case colName:
    case colCountFormula:
    case colNote:
        // The sub flag decides both parts: an item row is white and writable, a sub-row light
        // yellow and read-only.
        return {kBlack, sub ? kLightYellow : kWhite, sub};
    default:
        return {kBlack, kWhite, false};
    }
}

bool CStlStructGridCtrl::GetColReadOnly(int row, int subRow, int col) const
{
    // Taken from GetColLook so that a cell's colour and its read-only state cannot drift apart.
    return GetColLook(row, subRow, col).readOnly;
}

std::pair<CStlStructGridCtrl::DWORD, CStlStructGridCtrl::DWORD> CStlStructGridCtrl::GetColTextColor(int row, int subRow,
                                                                                                   int col) const
{
    const CellLook look = GetColLook(row, subRow, col);
    return {look.text, look.back};
}

// ---- tip lists

void CStlStructGridCtrl::DoSelectCell(int row, int col)
{
    CShowTipText* provider = nullptr;
    // A list needs a row beyond the heading, an unlocked item row, one of the three list columns
    // and no multiple selection; in other cases the provider stays null.
    if (GetRowCount() > 1 && IsHeadRow(row) && !IsLockedRow(row) && col >= colType && col <= colGrade
        && GetSelectedCount() <= 1) {
        if (col == colType) {
            provider = &m_typeTips;
        } else if (col == colSpec) {
            // The specification list depends on the type in the same row, so the type is passed on
            // before the list is shown. An empty type yields no lines.
            m_specTips.SetImpStringExtra(GetItemText(row, colType));
            provider = &m_specTips;
        } else {
            provider = &m_gradeTips;
        }
    }
    // Called with null as well, so that the previous cell's provider does not stay attached once
    // the list is hidden.
    SetShowTipText(provider);
    if (!provider) {
        HideImportTip();
        return;
    }
    QRect cell;
    GetCellRect(row, col, &cell);
    ShowImportTip(cell);
    setFocus();
}

void CStlStructGridCtrl::ApplyTipChoice()
{
    const CDlgShowTipImp* tip = TipDialog();
    const CCellID focus = GetFocusCell();
    // The focus cell is tested again because this runs on Enter or when the list finishes, not at
    // the moment the list was opened.
    if (!tip || !tip->isVisible() || focus.col < colType || focus.col > colGrade || !IsHeadRow(focus.row)
        || IsLockedRow(focus.row))
        return;
    const QString chosen = tip->GetChosenText();
    // Once the cell holds the chosen text, a second call stops here. Enter and the finish
    // notification can therefore both call this without reporting the same change twice.
    if (chosen.isEmpty() || chosen == GetItemText(focus.row, focus.col))
        return;
    // The cell is filled before the receiver is told. The sub-row is passed as 0 because only an
    // item's first row gets this far.
    SetItemText(focus.row, focus.col, chosen);
    RedrawCell(focus.row, focus.col);
    GetMsgRecive()->CellChange(this, focus.row, focus.col, ItemRowFrmGridRow(focus.row), 0, chosen);
}

void CStlStructGridCtrl::ShowTipFiniNotify()
{
    ApplyTipChoice();
    CTallysheetCtrl::ShowTipFiniNotify();
}

void CStlStructGridCtrl::keyPressEvent(QKeyEvent* event)
{
    // Covers the main Enter key and the keypad's. The event still goes to the base class, after
    // the choice has been stored.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        ApplyTipChoice();
    CTallysheetCtrl::keyPressEvent(event);
}

// ---- clipboard

bool CStlStructGridCtrl::CanCopy() const
{
    auto* self = const_cast<CStlStructGridCtrl*>(this);
    return hasFocus() && self->ItemRowFrmGridRow(GetFocusCell().row) >= 0;
}

void CStlStructGridCtrl::OnMyUpdateEditCopy(UI::CMyCmdUI* cmdUI)
{
    if (cmdUI)
        cmdUI->Enable(CanCopy());
}

void CStlStructGridCtrl::OnMyUpdateEditCut(UI::CMyCmdUI* cmdUI) { OnMyUpdateEditCopy(cmdUI); }

void CStlStructGridCtrl::OnMyUpdateEditPaste(UI::CMyCmdUI* cmdUI)
{
    if (cmdUI)
        cmdUI->Enable(hasFocus() && CLedgerbookClipFormat::Singleton().IsResultOnClipboard());
}

void CStlStructGridCtrl::ItemsToClipboard(bool cut)
{
    // The list is local and passed by pointer, so it is valid only during the call. With no items
    // selected or no command interface nothing happens.
    std::vector<unsigned> items = GetSelectIndexs();
    ICmd4UI* cmds = panes::Cmd4UI();
    if (items.empty() || !cmds)
        return;
    if (cut)
        cmds->ClipboardCut(&items);
    else
        cmds->ClipboardCopy(&items);
}

void CStlStructGridCtrl::OnMyEditCopy() { ItemsToClipboard(false); }

void CStlStructGridCtrl::OnMyEditCut() { ItemsToClipboard(true); }

int CStlStructGridCtrl::CurrentItem() { return ItemRowFrmGridRow(GetFocusCell().row); }

void CStlStructGridCtrl::OnMyEditPaste()
{
    ICmd4UI* cmds = panes::Cmd4UI();
    // The format is fetched at the first paste that finds a command interface; until then the flag
    // stays false and a later paste asks again.
    if (cmds && !m_clipFormatKnown) {
        m_clipFormat = cmds->GetClipboardFormat();
        m_clipFormatKnown = true;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // Items take precedence over text when the clipboard offers both. The return also holds when
    // the grid lacks the focus, so item data is not pasted a second time as plain text.
    if (m_clipFormatKnown && !m_clipFormat.isEmpty() && data->hasFormat(m_clipFormat)) {
        if (cmds && hasFocus())
            cmds->ClipboardPaste(CurrentItem());
        return;
    }
    if (data->hasText())
        OnEditPaste();
}

// ---- editing by dialog

bool CStlStructGridCtrl::EditByDlg()
{
    const CCellID focus = GetFocusCell();
    if (focus.row < 1 || focus.col < 0)
        return false;
    const int item = ItemRowFrmGridRow(focus.row);
    const int subRow = GetSubRowIndex(focus.row);
    if (item < 0)
        return false;
    // Type, specification and grade go to the control with the column telling which; the formula
    // goes to the calculation model with its sub-row. Other columns answer false.
    if (focus.col >= colType && focus.col <= colGrade)
        return CControlMV::Singleton().GetControlResult().EditByDlg(item, focus.col);
    if (focus.col == colFormula)
        return cur::CCurCalcItem::Singleton().EditFormuByDialog(item, subRow);
    return false;
}

void CStlStructGridCtrl::OnUpdateEditDlg(UI::CMyCmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    const CCellID focus = GetFocusCell();
    bool enable = false;
    // The formula can be opened from a sub-row too, while type, specification and grade are
    // offered on an item's first row only.
    if (focus.row > 0) {
        if (focus.col == colFormula)
            enable = true;
        else if (focus.col >= colType && focus.col <= colGrade)
            enable = IsHeadRow(focus.row);
    }
    cmdUI->Enable(enable);
}

// ---- right button

void CStlStructGridCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        CTallysheetCtrl::mousePressEvent(event);
        return;
    }
    event->accept();
    setFocus();
    const CCellID cell = GetCellFromPt(event->position().toPoint());
    // A click inside the selection keeps it, so the menu applies to the whole selection; a click
    // outside selects the cell under the pointer first. A click on no cell changes nothing.
    if (IsValid(cell) && !GetSelectedCellRange().InRange(cell))
        SelectCell(cell.row, cell.col);
    // The QPointer turns null if the menu is destroyed elsewhere. popup returns at once, so the
    // handler does not wait for a choice.
    if (m_contextMenu)
        m_contextMenu->popup(QCursor::pos());
}

void CStlStructGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The right button's press did all; the grid's own release would move the focus cell.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    CTallysheetCtrl::mouseReleaseEvent(event);
}
