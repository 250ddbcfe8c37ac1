/*
 * Shows a string of symbols, one to a cell, and lets the user pick one by double click. The
 * constructor builds the widgets and the layout and then fills the grid. The grid reports back
 * through OnGridNotify, which stores the character before it closes the dialog, so a caller reads
 * GetChosenSymbol after an accepted result; the close button rejects and leaves the symbol null.
 */
#include "corestone/grid/DlgSpecSymbol.h"

#include "corestone/grid/DlgEditSymbolTbl.h"
#include "corestone/grid/GridCtrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace UI::grid;

namespace {
constexpr int symbolColumns = 10;
constexpr int symbolRows = 15;
} // namespace

CDlgSpecSymbol::CDlgSpecSymbol(const QString& symbols, QWidget* parent)
    : QDialog(parent)
    , m_strSymbols(symbols)
    , m_pGrid(new CGridCtrl(0, 0, 0, 0, this))
{
    setWindowTitle(QStringLiteral("符号表"));
    // OnGridNotify compares against this id and ignores notifications that carry another one.
    m_pGrid->SetDlgCtrlID(IDC_GRID);
    m_pGrid->SetOwner(this);
    m_pGrid->setObjectName(QStringLiteral("symbolGrid"));
    m_pGrid->setMinimumSize(314, 370);

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("close"));
    auto* editTable = new QPushButton(QStringLiteral("修改符号表..."), this);
    editTable->setObjectName(QStringLiteral("editTable"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
    close->setAutoDefault(false);
    editTable->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(editTable, &QPushButton::clicked, this, &CDlgSpecSymbol::OnEditSymbolTable);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pGrid, 0, 0, 3, 1);
    layout->addWidget(close, 0, 1);
    layout->addWidget(editTable, 1, 1);
    // The empty third row takes the spare height, which keeps both buttons at the top beside the
    // grid.
    layout->setRowStretch(2, 1);
    layout->addWidget(new QLabel(QStringLiteral("提示：双击左边格子，将所需符号插入"), this), 3, 0, 1, 2);

    // Must come last, since the column widths need the finished layout.
    OnInitDialog();
}

CDlgSpecSymbol::~CDlgSpecSymbol() = default;

bool CDlgSpecSymbol::OnInitDialog()
{
    // Columns take their width from the laid-out grid.
    layout()->activate();
    m_pGrid->SetEditable(false);
    m_pGrid->EnableDragAndDrop(false);
    m_pGrid->EnableTitleTips(false);
    m_pGrid->SetListMode(false);
    m_pGrid->SetColumnCount(symbolColumns);
    m_pGrid->SetFixedRowCount(0);
    m_pGrid->SetFixedColumnCount(0);
    // Dividing by eleven for ten columns leaves a column's width free: a viewport of 330 gives
    // columns of 30 and 30 to spare.
    const int width = m_pGrid->viewport()->width() / 11;
    for (int col = 0; col < symbolColumns; ++col)
        m_pGrid->SetColumnWidth(col, width);
    for (int row = 0; row < symbolRows; ++row)
        m_pGrid->InsertRow(QStringLiteral(" "));
    for (int col = 0; col < symbolColumns; ++col) {
        m_pGrid->SetItemText(0, col, QStringLiteral(" "));
        m_pGrid->SetItemFormat(0, col, 0x11);
        m_pGrid->SetItemState(0, col, GVIS_READONLY);
    }
    m_pGrid->Refresh();
    // Symbols past the 150th are left out. The index counts UTF-16 units, and index 23 lands in
    // row 2, column 3.
    const int count = std::min(static_cast<int>(m_strSymbols.size()), symbolRows * symbolColumns);
    for (int i = 0; i < count; ++i)
        m_pGrid->SetItemText(i / symbolColumns, i % symbolColumns, QString(m_strSymbols.at(i)));
    m_pGrid->setFocus();
    return true;
}

long CDlgSpecSymbol::OnGridNotify(int ctrlId, NMHDR* hdr)
{
    if (ctrlId != IDC_GRID || !hdr || hdr->code != NM_DBLCLK)
        return 0;
    const auto* info = reinterpret_cast<const GV_NOTIFYINFO*>(hdr);
    const QString text = m_pGrid->GetItemText(info->row, info->col);
    // Filler cells hold a single space, so a double click on one chooses nothing and the dialog
    // stays open.
    if (!text.isEmpty() && text != QStringLiteral(" ")) {
        m_chSymbol = text.at(0);
        accept();
    }
    return 0;
}

void CDlgSpecSymbol::OnEditSymbolTable()
{
    CDlgEditSymbolTbl dlg(nullptr);
    dlg.exec();
}
