/*
 * Looks up which components contain a chosen sub-item. The constructor has the item collector
 * gather the sub-items and write them into the left list; OnFind hands the collector the current
 * row and gets the components into the right list. CListText lets the collector write into either
 * list without knowing Qt's widget. Rows of the left list double as the collector's indexes, so
 * that list must keep the order in which it was filled.
 */
#include "merovast/reportout/dialogs/DlgSeekFind.h"

#include "formwell/model/vlSingleton.h"
#include "ledgerbook/reports/ItemCollector.h"
#include "platform/text/NumberText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class CListText : public report::ITextList {
public:
    explicit CListText(QListWidget& list) : m_list(list) {}
    void ResetContent() override { m_list.clear(); }
    void AddString(const QString& text) override { m_list.addItem(text); }

private:
    QListWidget& m_list;
};

// Null when the singleton's slot cannot be had, which Get reports by overflow_error; both callers
// then leave the lists alone.
IItemCollector* collector()
{
    try {
        return static_cast<IItemCollector*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_ITEM_NAMES));
    } catch (const std::overflow_error&) {
        return nullptr;
    }
}

} // namespace

CDlgSeekFind::CDlgSeekFind(QWidget* parent)
    : QDialog(parent)
    , m_items(new QListWidget(this))
    , m_found(new QListWidget(this))
    , m_summary(new QLineEdit(this))
    , m_find(new QPushButton(u"开始查找"_s, this))
{
    setWindowTitle(u"子目反查对话框"_s);
    m_summary->setReadOnly(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"子目列表"_s, this), 0, 0);
    layout->addWidget(m_items, 1, 0);
    layout->addWidget(m_find, 2, 0);
    layout->addWidget(m_summary, 0, 1);
    layout->addWidget(m_found, 1, 1, 2, 1);
    resize(640, 400);
    connect(m_find, &QPushButton::clicked, this, &CDlgSeekFind::OnFind);

    if (IItemCollector* items = collector()) {
        items->Collect();
        CListText list(*m_items);
        items->FillListBox(&list);
    }
    if (m_items->count() > 0)
        m_items->setCurrentRow(0);
    // With no sub-items there is no row to look up, so the button stays off.
    m_find->setEnabled(m_items->count() > 0);
}

CDlgSeekFind::~CDlgSeekFind() = default;

void CDlgSeekFind::OnFind()
{
    // currentRow is -1 without a current item; the test below keeps that from reaching
    // FindElements and item().
    const int index = m_items->currentRow();
    IItemCollector* items = collector();
    if (index < 0 || !items)
        return;
    m_found->clear();
    CListText list(*m_found);
    items->FindElements(index, &list);
    // The count is read from the filled list, so this must follow FindElements.
    m_summary->setText(platform::formatText(u"一共查到 %i 个含有子目<%s>的构件，列表如下:", m_found->count(),
                                            m_items->item(index)->text()));
}

namespace merovast {

CDlgSeekFind* ShowSeekFindDlg(QWidget* frame)
{
    auto* dialog = new CDlgSeekFind(frame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    // Centre minus half the dialog's size gives its top left corner: a frame at (100, 100) sized
    // 1000 x 800 has its centre at (599, 499), less (319, 199) for 640 x 400, so (280, 300).
    if (frame)
        dialog->move(frame->geometry().center() - dialog->rect().center());
    dialog->show();
    return dialog;
}

} // namespace merovast
