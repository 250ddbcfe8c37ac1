/*
 * Offers the categories of CElementTypeLib in a list and keeps the chosen text for the caller. The
 * constructor fills the list through ListBoxAdapter and then sets the starting item. A double
 * click confirms through accept, which stores m_type before closing.
 */
#include "ledgerbook/window/DlgSelElementType.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ironcat/library/ElementTypeLib.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class ListBoxAdapter final : public VL_MAT::IStringListBox {
public:
    explicit ListBoxAdapter(QListWidget& list) : m_list(list) {}
    void AddString(const QString& text) override { m_list.addItem(text); }

private:
    QListWidget& m_list;
};

} // namespace

CDlgSelElementType::CDlgSelElementType(const QString& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"构件类型选择"_s);
    m_list = new QListWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(UI::makeOkCancelButtons(this));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CDlgSelElementType::accept);

    ListBoxAdapter adapter(*m_list);
    CElementTypeLib::Singleton().Fill(&adapter);
    if (m_list->count() > 0) {
        // An exact, case-sensitive match is wanted; without one, item 0 is taken, which the count
        // check guarantees to exist.
        const QList<QListWidgetItem*> equal = m_list->findItems(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_list->setCurrentItem(equal.isEmpty() ? m_list->item(0) : equal.first());
    }
}

CDlgSelElementType::~CDlgSelElementType() = default;

void CDlgSelElementType::accept()
{
    QListWidgetItem* item = m_list->currentItem();
    // Qt keeps the current item and the selection apart, so an item can be current without being
    // selected.
    if (!item || !item->isSelected())
        return;
    m_type = item->text();
    QDialog::accept();
}
