/*
 * Joins the price manager to the price grid and puts the page into a modal sheet. InitPrices hands
 * the manager two interfaces: the page itself, to show the file name, and GridAccess, to fill the
 * grid and hear of its edits. The page keeps no prices of its own; reloading and importing both go
 * through InitPrices again, followed by the column styles. Leaving the sheet ends an open cell
 * edit first.
 */
#include "merovast/reportout/dialogs/PageEditMatPrice.h"

#include "ledgerbook/model/prices/PriceMng.h"
#include "merovast/reportout/dialogs/MatPriceGrid.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The price manager fills and edits the grid through its own interface; the user's edits reach
// the manager through the grid's receiver. The unit column keeps what was typed, for this
// showing only.
class CPageEditMatPrice::GridAccess final : public prices::IPriceGrid {
public:
    explicit GridAccess(CMatPriceGrid* grid) : m_grid(grid) {}

    void SetItemCount(int rows) override { m_grid->SetItemCount(rows); }
    void SetNo(int row, const QString& text) override { m_grid->SetNo(row, text); }
    void SetItemName(int row, const QString& text) override { m_grid->SetItemName(row, text); }
    void SetDefPriceUnit(int row, const QString& priceUnit) override { m_grid->SetDefPriceUnit(row, priceUnit); }
    int GetRowCount() const override { return m_grid->GetRowCount(); }
    QString GetItemText(int row, int col) const override { return m_grid->GetItemText(row, col); }
    void SetItemText(int row, int col, const QString& text) override { m_grid->SetItemText(row, col, text); }
    void RedrawCell(int row, int col) override { m_grid->RedrawCell(row, col); }
    void AutoSizeRows() override { m_grid->AutoSizeRows(); }
    // Through this the manager becomes the receiver of the grid's messages, in place of the null
    // one given to InitInDialog.
    void SetMsgReceiver(IGridMsgRecive* receiver) override { m_grid->InitMsgRecive(receiver); }

private:
    CMatPriceGrid* m_grid;
};

// GridAccess keeps a plain pointer to m_grid, so m_grid must stay declared before m_gridAccess.
CPageEditMatPrice::CPageEditMatPrice(QWidget* parent)
    : QWidget(parent)
    , m_fileBox(new QLineEdit(this))
    , m_grid(new CMatPriceGrid(this))
    , m_gridAccess(std::make_unique<GridAccess>(m_grid))
{
    m_fileBox->setReadOnly(true);
    auto* reload = new QPushButton(u"重新导入"_s, this);
    auto* other = new QPushButton(u"导入其他..."_s, this);
    auto* saveAs = new QPushButton(u"另存为信息价文件..."_s, this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(u"当前已导入的信息价文件名:"_s, this));
    fileRow->addWidget(m_fileBox, 1);
    fileRow->addWidget(reload);
    fileRow->addWidget(other);
    fileRow->addWidget(saveAs);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(m_grid, 1);
    connect(reload, &QPushButton::clicked, this, &CPageEditMatPrice::OnReload);
    connect(other, &QPushButton::clicked, this, &CPageEditMatPrice::OnImportOther);
    connect(saveAs, &QPushButton::clicked, this, &CPageEditMatPrice::OnSaveAs);

    // The price manager puts its own receiver in when it fills the grid.
    m_grid->InitInDialog(this, nullptr);
    // Comes after InitInDialog, which would otherwise overwrite the manager's receiver with null.
    InitPrices();
    // Row 0 is the heading, so a count above 1 means there is at least one item; the cursor then
    // starts in the only column that can be typed in.
    if (m_grid->GetRowCount() > 1)
        m_grid->SelectCell(1, CMatPriceGrid::colUnit);
    // Needs the rows that InitPrices has made.
    m_grid->ApplyColumnStyles();
    m_grid->setFocus();
}

// Defined here, where GridAccess is a complete type; the unique_ptr could not delete it from the
// header.
CPageEditMatPrice::~CPageEditMatPrice() = default;

void CPageEditMatPrice::InitPrices()
{
    // The manager receives plain pointers to the page and its adapter; both stay the property of
    // the page.
    prices::CPriceMng::Singleton().Init(this, m_gridAccess.get());
}

// Called by the manager through IPriceFileBox: the text goes into the file box, not into a window
// title.
void CPageEditMatPrice::SetWindowText(const QString& text)
{
    m_fileBox->setText(text);
}

void CPageEditMatPrice::OnReload()
{
    InitPrices();
    // The refill can bring new rows, which have no colours or read-only flags until this call.
    m_grid->ApplyColumnStyles();
    m_grid->viewport()->update();
}

void CPageEditMatPrice::OnImportOther()
{
    prices::CPriceMng& prices = prices::CPriceMng::Singleton();
    const QString name = prices.ShowChangePriceFileDlg();
    // An empty name means that no file was chosen. In that case, or when the manager refuses the
    // name, the grid keeps its present contents.
    if (name.isEmpty() || !prices.SetPriceFileName(name))
        return;
    OnReload();
}

void CPageEditMatPrice::OnSaveAs()
{
    prices::CPriceMng::Singleton().SaveAs();
}

void CPageEditMatPrice::OnLeave()
{
    // The focus goes to the grid before the edit is closed, so it does not rest in the cell's
    // editor at that moment.
    m_grid->setFocus();
    m_grid->EndEditing();
}

// The page is made without a parent; addTab puts it under the tab widget, which then owns and
// deletes it.
CMyReturnSheet::CMyReturnSheet(QWidget* parent)
    : QDialog(parent)
    , m_page(new CPageEditMatPrice)
{
    // The program's name stands in when the application has no display name.
    const QString title = QGuiApplication::applicationDisplayName();
    setWindowTitle(title.isEmpty() ? u"Merovast"_s : title);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(m_page, u"工程中人材机价格"_s);
    auto* back = new QPushButton(u"返回"_s, this);
    connect(back, &QPushButton::clicked, this, &CMyReturnSheet::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    resize(980, 560);
}

CMyReturnSheet::~CMyReturnSheet() = default;

// The button, the Esc key and the window's close box all end a QDialog through reject, so this one
// override catches each of them. The edit is ended before the dialog closes, while the page can
// still pass it on.
void CMyReturnSheet::reject()
{
    m_page->OnLeave();
    QDialog::reject();
}

namespace merovast {

int ShowPriceSheet(QWidget* parent)
{
    // The sheet lives on the stack, so every call builds a new page and fills it from the price
    // manager again.
    CMyReturnSheet sheet(parent);
    return sheet.exec();
}

} // namespace merovast
