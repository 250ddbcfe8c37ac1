/*
 * Lays out the summary pane and stands between the user and the model. The combo's index is the
 * chosen kind; a change of it asks the node controller for fresh figures, which come back through
 * ClearList and InsertLine. The pane computes nothing itself.
 */
#include "merovast/panes/TotalView.h"

#include "corestone/UI/list/ListCtrl.h"
#include "stagehand/control/ControlMV.h"

#include <QComboBox>

CTotalView::CTotalView(QWidget* parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
    , m_list(new UI::CListCtrl(this))
{
    m_combo->addItems({QStringLiteral("质量(kg)"), QStringLiteral("面积(m2)"), QStringLiteral("体积(m3)"),
                       QStringLiteral("个数"), QStringLiteral("长度(m)")});
    m_combo->setCurrentIndex(0);
    m_list->InsertColumn(0, QStringLiteral("类型规格"));
    m_list->InsertColumn(1, QStringLiteral("材质"));
    m_list->InsertColumn(2, QStringLiteral("值"));
    // Only the user's choice asks the model again; the index set above does not.
    connect(m_combo, &QComboBox::currentIndexChanged, this,
            [] { CControlMV::Singleton().GetControlNode().RefreshTotalPage(); });
}

// The combo is a child widget and dies later, in the base destructor, so its connection is cut
// while this object is still whole.
CTotalView::~CTotalView() { m_combo->disconnect(this); }

int CTotalView::GetKindSelection() const { return m_combo->currentIndex(); }

void CTotalView::ClearList() { m_list->DeleteAllItems(); }

void CTotalView::InsertLine(int row, const QString& typeSpec, const QString& grade, const QString& value)
{
    // The other two texts go to the row the list returns, not to the one asked for.
    const int at = m_list->InsertItem(row, typeSpec);
    m_list->SetItemText(at, 1, grade);
    m_list->SetItemText(at, 2, value);
}

void CTotalView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int comboHeight = m_combo->sizeHint().height();
    m_combo->setGeometry(0, 0, std::max(0, width() - 2), comboHeight);
    const int top = comboHeight + 2;
    m_list->setGeometry(0, top, std::max(0, width() - 2), std::max(0, height() - top - 2));
    // The shares 5/12, 4/12 and 3/12 use up w: a pane 320 wide gives 300, split into 125, 100 and
    // 75.
    const int w = width() - 20;
    m_list->setColumnWidth(0, 5 * w / 12);
    m_list->setColumnWidth(1, w / 3);
    m_list->setColumnWidth(2, 3 * w / 12);
}
