/*
 * Shows parameters in a three-column grid and passes typed values to the node controller. The
 * model fills the grid through the interface methods, which forward to the base grid, and Repaint
 * then gives the cells their colours and read-only marks. The pane is the grid's message receiver:
 * a changed cell goes through CellChange to the controller, and the document is marked modified.
 */
#include "merovast/panes/ParamView.h"

#include "merovast/panes/PaneSupport.h"

#include "platform/gdi/ColorRef.h"
#include "stagehand/control/ControlMV.h"

using UI::RGB;

namespace {

// One width per column: the blank one, the name and the value. The length must agree with the 3
// passed to InitDef and with GetHeadCount.
const int kDefaultWidths[] = {10, 145, 70};
constexpr int kValueCol = 2;
constexpr UI::COLORREF kNameBack = RGB(0x80, 0xC4, 0xFF);

} // namespace

// ---- grid

CParamViewGrid::CParamViewGrid(QWidget* parent)
    : CTallysheetCtrl(true, parent)
{
    ColWidths().InitDef(kDefaultWidths, 3, panes::SettingsFilePath(), QStringLiteral("CParamViewGrid"));
}

CParamViewGrid::~CParamViewGrid() = default;

void CParamViewGrid::GetHeadNames(QStringList& names) const
{
    names = {QStringLiteral(" "), QStringLiteral("名称"), QStringLiteral("值")};
}

int CParamViewGrid::GetHeadCount() const { return 3; }

bool CParamViewGrid::GetColDock(int, int col) const { return col == kValueCol; }

bool CParamViewGrid::GetColReadOnly(int, int, int col) const { return col != kValueCol; }

std::pair<CParamViewGrid::DWORD, CParamViewGrid::DWORD> CParamViewGrid::GetColTextColor(int, int, int col) const
{
    return {RGB(0, 0, 0), col == kValueCol ? RGB(0xFF, 0xFF, 0xFF) : kNameBack};
}

// True only while the grid has exactly the columns its heading asks for.
bool CParamViewGrid::HasWindow() const { return GetColumnCount() == GetHeadCount(); }

// The qualified call reaches the base grid's version; an unqualified one would call this override
// again without end. The same holds for the next two methods.
void CParamViewGrid::SetRowCount(int rows) { CTallysheetCtrl::SetRowCount(rows); }

void CParamViewGrid::FillText(const QStringList& cells, int row, int col) { CTallysheetCtrl::FillText(cells, row, col); }

void CParamViewGrid::SetItemText(int row, int col, const QString& text) { CTallysheetCtrl::SetItemText(row, col, text); }

void CParamViewGrid::Repaint()
{
    // Rows the model made cell by cell carry no colours or read-only marks yet.
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
        for (int col = 0; col < GetColumnCount(); ++col) {
            const auto [text, back] = GetColTextColor(row, 0, col);
            SetItemFgColour(row, col, text);
            SetItemBkColour(row, col, back);
            const UINT state = GetItemState(row, col);
            // Only the read-only bit is set or cleared; the other state bits of the cell are kept.
            SetItemState(row, col,
                         GetColReadOnly(row, 0, col) ? state | UI::grid::GVIS_READONLY : state & ~UI::grid::GVIS_READONLY);
        }
    // A scroll area draws its content on the viewport, so that is the widget to update.
    viewport()->update();
}

// ---- pane

CParamView::CParamView(QWidget* parent)
    : QWidget(parent)
    , m_grid(new CParamViewGrid(this))
{
    m_grid->InitInDialog(this, this);
    m_grid->SetFixedColumnCount(2);
}

// The grid is a child widget and outlives this destructor's body, so it must first forget the pane
// as its receiver.
CParamView::~CParamView() { m_grid->InitMsgRecive(nullptr); }

void CParamView::CreateNewRow() {}

void CParamView::CellChange(UI::CTallysheetCtrl* grid, int row, int, int, int, const QString&)
{
    const QString value = grid->GetItemText(row, kValueCol);
    // Row 0 holds the headings, so row 1 is parameter 0.
    CControlMV::Singleton().GetControlNode().SetParamVal(row - 1, value);
    panes::MarkDocModified();
}

void CParamView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(0, 0, std::max(0, width() - 2), std::max(0, height() - 2));
    // The name column takes what the others leave: at a width of 400 with columns of 10 and 70 it
    // gets 400 - 10 - 70 - 25 = 295. At 180 only 75 would remain, so the minimum of 100 applies.
    const int nameWidth = width() - m_grid->GetColumnWidth(0) - m_grid->GetColumnWidth(kValueCol) - 25;
    m_grid->SetColumnWidth(1, std::max(100, nameWidth));
}
