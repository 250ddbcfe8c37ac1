#include "traitboard/widgets/PropView.h"

#include "traitboard/model/PropertyHost.h"
#include "traitboard/widgets/PropCtrl.h"

#include <QVBoxLayout>

EPropView::EPropView(QWidget* parent)
    : QWidget(parent)
    , m_ctrl(new EPropCtrl(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ctrl);
    setFocusProxy(m_ctrl);
}

EPropView::~EPropView()
{
    // The derived listener is gone already.
    m_ctrl->SetPropertyChangeListener(nullptr);
}

void EPropView::SetPropertyHost(IPropertyHost* host)
{
    // Asked here rather than at construction, where the derived part does not exist yet.
    m_ctrl->SetPropertyChangeListener(dynamic_cast<IPropertyChangeListener*>(this));
    m_ctrl->SetPropertyHost(host);
}
