/*
 * Edits the six header and footer texts through pointers to items that the two bands own. The
 * constructor collects the items, builds the edits and then fills them from the items; accept
 * copies the edits back. Items and edits are paired by index alone, and both bands must outlive
 * the dialog's use of them.
 */
#include "corestone/report/DlgHeadFoot.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "corestone/report/HeadFoot.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace report {

namespace {

// Numbers in the edits' object names, in m_edits order: index 3, the footer's left text, becomes
// edit5008.
constexpr int EditIds[6] = {5000, 5002, 5005, 5008, 5010, 5013};

} // namespace

CDlgHeadFoot::CDlgHeadFoot(CPageHead* head, CPageFoot* foot, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("页眉和页脚"));
    for (int place = 0; place < 3; ++place) {
        m_items[static_cast<size_t>(place)] = &head->Item(place);
        m_items[static_cast<size_t>(place + 3)] = &foot->Item(place);
    }

    auto makeGroup = [this](const QString& title, int firstEdit) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        const QString labels[3] = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
        for (int row = 0; row < 3; ++row) {
            // firstEdit is 0 for the header and 3 for the footer, so the footer's middle row lands
            // in slot 3 + 1 = 4, matching the item stored there by the loop above.
            const size_t index = static_cast<size_t>(firstEdit + row);
            auto* edit = new QLineEdit(group);
            edit->setObjectName(QStringLiteral("edit%1").arg(EditIds[index]));
            m_edits[index] = edit;
            grid->addWidget(new QLabel(labels[row], group), row, 0);
            grid->addWidget(edit, row, 1);
        }
        return group;
    };

    auto* groups = new QVBoxLayout;
    groups->addWidget(makeGroup(QStringLiteral("页眉"), 0));
    groups->addWidget(makeGroup(QStringLiteral("页角"), 3));
    auto* legend = new QLabel(QStringLiteral("变量说明：\n&p 表示页码\n&f 表示工程文件名称\n&P 表示总打印页数\n&T 表示当前时间"), this);
    legend->setTextFormat(Qt::PlainText);
    legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* body = new QHBoxLayout;
    body->addLayout(groups, 1);
    body->addWidget(legend);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(separator);
    layout->addWidget(UI::makeOkCancelButtons(this));
    resize(500, sizeHint().height());

    // Runs last because it writes through all six edit pointers, which are null until makeGroup
    // has run for both bands.
    exchange(true);
}

CDlgHeadFoot::~CDlgHeadFoot() = default;

void CDlgHeadFoot::accept()
{
    QDialog::accept();
    exchange(false);
}

void CDlgHeadFoot::exchange(bool toWindow)
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->Exchange(m_edits[i], toWindow);
}

} // namespace report
