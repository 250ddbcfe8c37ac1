/*
 * Hosts the result grid and passes traffic between it and the controllers. ShowResultCtrl sets
 * m_shown, which is null while the grid is hidden: the view then paints its background text, and
 * calls that work on rows do nothing. Controllers push rows in by item index; the grid reports
 * edits back through CreateNewRow and CellChange, which hand them to CControlMV. Menu commands
 * enter through OnCommand, and their enabled state through OnUpdateCommand; both answer only for
 * the ids in isViewCommand.
 */
#include "merovast/views/MerovastView.h"

#include "merovast/views/StlStructGridCtrl.h"

#include "corestone/UI/controls/MyCmdUI.h"
#include "formwell/model/vlSingleton.h"
#include "platform/msgbox/MessageBox.h"
#include "stagehand/control/ControlMV.h"
#include "stagehand/ui/ICmd4UI.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <new>

using namespace UI::grid;

const QString CMerovastView::BackgroundText = QStringLiteral("Vorlin Studio");

namespace {

constexpr int kGridId = 101;

// The index column's images: 0 an unlocked item (nothing), 1 a locked one (closed padlock),
// 2 an open padlock.
QPixmap padlock(bool closed)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
    p.setBrush(Qt::NoBrush);
    // The shackle: closed over the body, or swung open to the right.
    const qreal left = closed ? 4.5 : 7.5;
    // Angles are in sixteenths of a degree, so 180 * 16 is the upper half circle. Closed, it spans
    // x 4.5 to 11.5, centred over the body at 3 to 13; open, it spans 7.5 to 14.5, past the body's
    // right edge, and gets only its left leg.
    p.drawArc(QRectF(left, closed ? 1.5 : 0.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(left, 5.5), QPointF(left, 8));
    if (closed)
        p.drawLine(QPointF(left + 7, 5.5), QPointF(left + 7, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0xA0, 0x20));
    p.drawRect(QRectF(3, 8, 10, 7));
    return image;
}

QPixmap blank()
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

CMerovastView::CMerovastView(QWidget* parent)
    : QWidget(parent)
{
    // The order of these calls fixes the image indices 0, 1 and 2.
    m_images.Add(blank());
    m_images.Add(padlock(true));
    m_images.Add(padlock(false));
    try {
        auto* grid = new CStlStructGridCtrl;
        // A grid that fails to initialise is deleted here, because m_grid takes it only after
        // success. The view itself lives on without a grid, which is why other methods test the
        // pointer.
        if (!grid->InitByView(rect(), this, kGridId)) {
            delete grid;
            singleton::LogLine(QStringLiteral("CMerovastView::OnCreate初始化失败."));
            return;
        }
        m_grid = grid;
    } catch (const std::bad_alloc&) {
        singleton::LogLine(QStringLiteral("CMerovastView::OnCreate初始化失败."));
        return;
    }
    m_grid->hide();
    m_grid->SetEditable(true);
    m_grid->EnableDragAndDrop(false);
    m_grid->EnableTitleTips(true);
    m_grid->SetListMode(false);
    m_grid->SetImageList(&m_images);
    m_grid->ApplyDefaultWidths();
    m_grid->InitMsgRecive(this);
    singleton::LogLine(QStringLiteral("CMerovastView::OnCreate初始化成功."));
}

CMerovastView::~CMerovastView()
{
    // The grid is a child and goes with the widget; it must not report into a half-gone view.
    if (m_grid) {
        m_grid->InitMsgRecive(nullptr);
        // m_images is destroyed before the QWidget base deletes the grid, so the grid must not
        // keep a pointer to it.
        m_grid->SetImageList(nullptr);
    }
}

void CMerovastView::SetContextMenu(QMenu* menu)
{
    if (m_grid)
        m_grid->SetContextMenu(menu);
}

// ---- showing the grid

void CMerovastView::ShowResultCtrl(bool show)
{
    if (!m_grid)
        return;
    if (show) {
        m_shown = m_grid;
        // A hidden grid misses the resizes, since resizeEvent moves only m_shown; it is fitted to
        // the view here.
        m_grid->setGeometry(rect());
        m_grid->ShowCtrl();
    } else {
        m_grid->HideCtrl();
        // Cleared before the repaint, because paintEvent draws nothing while m_shown is set.
        m_shown = nullptr;
        update();
    }
}

void CMerovastView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_shown)
        m_shown->setGeometry(rect());
}

void CMerovastView::paintEvent(QPaintEvent* event)
{
    if (m_shown)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    QFont font(QStringLiteral("隶书"));
    font.setWeight(QFont::Bold);
    // The text is 14.6 % of the view's height, 73 pixels at a height of 500. Below 7 pixels of
    // height the cast gives 0, which Qt does not accept as a pixel size, hence the minimum of 1.
    font.setPixelSize(std::max(1, static_cast<int>(0.146 * height())));
    painter.setFont(font);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setPen(QColor(0x90, 0x90, 0x90));
    // A lighter copy two pixels down and right, then a darker one over it, make the text look
    // engraved in the grey.
    painter.drawText(rect().translated(2, 2), flags, BackgroundText);
    painter.setPen(QColor(0x78, 0x78, 0x78));
    painter.drawText(rect(), flags, BackgroundText);
}

// ---- what the frame asks

int CMerovastView::CurrentItem() const
{
    // Translates the grid's row to an item index, as an item may have sub-rows; -1 when no grid is
    // shown.
    return m_shown ? m_shown->ItemRowFrmGridRow(m_shown->GetCurRow()) : -1;
}

int CMerovastView::RowCount() const { return m_shown ? m_shown->GetRowCount() : 0; }

// Saves the focus cell and then parks the selection on (0, 0), so a second call before
// RestoreFocusCell would save the parked cell instead.
void CMerovastView::RememberFocusCell()
{
    if (!m_shown)
        return;
    const CCellID focus = m_shown->GetFocusCell();
    m_focusRow = focus.row;
    m_focusCol = focus.col;
    m_shown->SelectCell(0, 0);
}

void CMerovastView::RestoreFocusCell()
{
    // A negative row or column means that no cell had the focus, and nothing is selected then.
    if (m_shown && m_focusRow >= 0 && m_focusCol >= 0)
        m_shown->SelectCell(m_focusRow, m_focusCol);
}

// ---- rows, as the controllers give them

void CMerovastView::DeleteRow(int item) { DeleteRows({item}); }

void CMerovastView::DeleteRows(const std::vector<int>& items)
{
    if (!m_shown)
        return;
    if (items.size() == 1)
        m_shown->DeleteOneResult(items.front());
    else
        m_shown->DeleteResults(items);
    m_shown->setFocus();
    // Only the heading row is left. The focus cell is saved and the selection parked as in
    // RememberFocusCell.
    if (m_shown->GetRowCount() == 1) {
        const CCellID focus = m_shown->GetFocusCell();
        m_focusRow = focus.row;
        m_focusCol = focus.col;
        m_shown->SelectCell(0, 0);
    }
}

void CMerovastView::GetSelectedCols(int cols[2])
{
    // Without a shown grid cols stays as the caller passed it, so the caller should fill it
    // beforehand.
    if (!m_shown)
        return;
    const CCellRange range = m_shown->GetSelectedCellRange();
    cols[0] = range.GetMinCol();
    cols[1] = range.GetMaxCol();
}

void CMerovastView::InsertRow(int item, const QStringList& texts)
{
    if (m_shown)
        m_shown->InsertResult(texts, 0, item);
}

void CMerovastView::InsertRows(const std::vector<int>& items, const std::vector<QStringList>& texts)
{
    if (m_shown)
        m_shown->InsertResults(items, texts);
}

void CMerovastView::FillText(const QStringList& texts) { FillText(platform::CTextTable::fromList(texts)); }

void CMerovastView::FillText(const platform::CTextTable& texts)
{
    if (!m_shown)
        return;
    // Texts start at (1, 1), past the heading row and the index column; an empty table is passed
    // with (0, 0).
    const int cell = texts.isEmpty() ? 0 : 1;
    m_shown->FillText(texts, cell, cell);
    m_shown->setGeometry(rect());
}

void CMerovastView::SetRow(int item, const QStringList& texts)
{
    if (!m_shown)
        return;
    // No editor outlives the row it is on; the keyboard stays where the user is, which may be
    // another pane whose edit caused this.
    m_shown->EndEditing();
    // A row that gains or loses sub-rows makes the grid drop its focus cell; the user's place
    // is kept, so that the Enter walk goes on from it.
    const CCellID focus = m_shown->GetFocusCell();
    m_shown->SetRowText(m_shown->GridRowFrmItemRow(item), texts, 0);
    // The old cell may be gone: if the focus was on row 5 and the item's lost sub-rows leave rows
    // 0 to 4, it is no longer valid, and the grid's own choice stands.
    if (m_shown->IsValid(focus) && m_shown->GetFocusCell() != focus)
        m_shown->SetFocusCell(focus);
}

void CMerovastView::SelectItem(int first, int last)
{
    if (m_shown)
        m_shown->SelectItem(first, last);
}

void CMerovastView::SetSelectedRange(const int cols[2])
{
    // Takes the pair as GetSelectedCols fills it, lowest column first, and selects those columns
    // on row 1 only.
    if (m_shown)
        m_shown->SetSelectedRange(1, cols[0], 1, cols[1]);
}

// ---- what the grid reports

void CMerovastView::CreateNewRow() { CControlMV::Singleton().InsResultToCurElement(-1); }

void CMerovastView::CellChange(UI::CTallysheetCtrl*, int, int col, int item, int subRow, const QString& text)
{
    panes::MarkDocModified();
    // The change is passed on by item and sub-row, not by grid row, which shifts when items above
    // gain or lose sub-rows.
    CControlMV::Singleton().SetCurElementResult(item, subRow, col, text);
}

// ---- commands

void CMerovastView::OnEditDelete()
{
    // m_shown is used unchecked here and in OnMove and OnLock: OnCommand calls them only while a
    // grid is shown.
    const std::vector<unsigned> items = m_shown->GetSelectIndexs();
    if (items.empty())
        platform::messageBox(QStringLiteral("请选择需要删除的结果项."));
    else
        CControlMV::Singleton().DelResultFrmCurElement(items);
}

void CMerovastView::OnMove(bool up)
{
    if (m_shown->IsCanUpDown(up))
        CControlMV::Singleton().MoveResult(m_shown->GetSelectIndexs(), up);
    else
        platform::messageBox(QStringLiteral("请选择需要移动的结果项."));
}

void CMerovastView::OnLock(bool lock)
{
    std::vector<unsigned> items = m_shown->GetSelectIndexs();
    // Without a command interface nothing is locked or unlocked.
    if (ICmd4UI* cmds = panes::Cmd4UI())
        cmds->LockItem(&items, lock);
}

namespace {

// The commands the view handles while it is the active pane.
bool isViewCommand(int id)
{
    using namespace panes;
    // An id added here needs a case in OnCommand too; otherwise it falls to the default there and
    // is still answered as handled. In OnUpdateCommand it would get the state of the copy command.
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_DELETE:
    case ID_MOVE_UP:
    case ID_MOVE_DOWN:
    case ID_LOCK:
    case ID_UNLOCK:
    case ID_EDIT_CELL_BY_DLG:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CMerovastView::OnCommand(int id)
{
    using namespace panes;
    if (!isViewCommand(id))
        return false;
    // The command belongs to this view even with no grid to act on, so it is reported as handled
    // and does nothing.
    if (!m_shown)
        return true;
    switch (id) {
    case ID_EDIT_CUT: m_shown->OnMyEditCut(); break;
    case ID_EDIT_COPY: m_shown->OnMyEditCopy(); break;
    case ID_EDIT_PASTE: m_shown->OnMyEditPaste(); break;
    case ID_DELETE: OnEditDelete(); break;
    case ID_MOVE_UP: OnMove(true); break;
    case ID_MOVE_DOWN: OnMove(false); break;
    case ID_LOCK: OnLock(true); break;
    case ID_UNLOCK: OnLock(false); break;
    case ID_EDIT_CELL_BY_DLG:
        // EditByDlg tells whether it changed anything, so the document is marked only then, and
        // the return skips the common mark below.
        if (m_shown->EditByDlg())
            MarkDocModified();
        return true;
    default: break;
    }
    MarkDocModified();
    return true;
}

bool CMerovastView::OnUpdateCommand(int id, UI::CMyCmdUI* cmdUI)
{
    using namespace panes;
    if (!isViewCommand(id))
        return false;
    if (!m_shown) {
        // Greyed out here to match OnCommand, which would do nothing without a grid.
        cmdUI->Enable(false);
        return true;
    }
    switch (id) {
    case ID_EDIT_PASTE: m_shown->OnMyUpdateEditPaste(cmdUI); break;
    case ID_EDIT_CELL_BY_DLG: m_shown->OnUpdateEditDlg(cmdUI); break;
    case ID_MOVE_UP:
    // Uses the same test as OnMove, with the direction taken from the id.
    case ID_MOVE_DOWN: cmdUI->Enable(m_shown->IsCanUpDown(id == ID_MOVE_UP)); break;
    // Enabled even with nothing selected: OnEditDelete then asks the user to select an item.
    case ID_DELETE: cmdUI->Enable(true); break;
    default: m_shown->OnMyUpdateEditCopy(cmdUI); break; // cut, copy, lock and unlock
    }
    return true;
}
