#include "merovast/panes/MyPropView.h"

#include "merovast/panes/PaneSupport.h"

#include "stagehand/control/ControlMV.h"
#include "traitboard/model/MyPropertyHost.h"
#include "traitboard/widgets/PropCtrl.h"
#include "traitboard/widgets/PropGrid.h"

#include <QMetaObject>

CMyPropView::CMyPropView(QWidget* parent)
    : EPropView(parent)
    , m_host(std::make_unique<CMyPropertyHost>())
{
    GetPropCtrl().EnableCommentPane(true);
}

CMyPropView::~CMyPropView() { SetPropertyHost(nullptr); }

void CMyPropView::OnInitialUpdate() { SetPropertyHost(m_host.get()); }

void CMyPropView::ShowNodeProperty(unsigned id, const std::vector<CPropInfo>& rows)
{
    // Applied after the running command: a controller edit may show rows more than once.
    QMetaObject::invokeMethod(
        this, [this, id, rows]() mutable { ApplyNodeProperty(id, std::move(rows)); }, Qt::QueuedConnection);
}

void CMyPropView::ApplyNodeProperty(unsigned id, std::vector<CPropInfo> rows)
{
    // The node shown again after an edit keeps the row the user is on (Tab moved it on).
    const int current = id == 0 || id == m_shownId ? GetPropCtrl().Grid().CurrentRow() : -1;
    SetPropertyHost(nullptr);
    auto host = std::make_unique<CMyPropertyHost>(std::move(rows));
    m_host = std::move(host);
    SetPropertyHost(m_host.get());
    GetPropCtrl().Grid().SetCurrentRow(current);
    // Id 0 names the current node: an edit still goes to the node last shown by its id.
    if (id != 0)
        m_shownId = id;
}

void CMyPropView::PropertyChanged(IPropertyHost&)
{
    CControlMV::Singleton().GetControlNode().SetNodeProperty(m_shownId, m_host->GetLastChangeProp());
    panes::MarkDocModified();
}
