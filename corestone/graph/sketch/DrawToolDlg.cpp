/*
 * Sets up a dialog with a one-button toolbar and a graph control, and manages its lifetime through
 * a manager class. The manager creates the dialog on first request, keeps it for later showings
 * and deletes it when destroyed. Ownership moves when a manager is copied or assigned, so at most
 * one of them holds a given dialog.
 */
#include "corestone/graph/sketch/DrawToolDlg.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"
#include "platform/msgbox/MessageBox.h"

#include <QCoreApplication>
#include <QPainter>

CDrawToolDlg::CDrawToolDlg(QWidget* parent)
    : CDlgWithBars(IDD, parent)
    , m_static(this)
{
    setWindowTitle(QStringLiteral("绘图工具"));
    m_static.setObjectName(QStringLiteral("static5004"));
    m_static.setGeometry(7, 7, 320, 220);
    resize(334, 234);
    MapCommand(ID_DRAW_TOOL, [this] { platform::messageBox(QStringLiteral("1"), QString(), platform::MB_OK, this); });
    CreateDialogBars(true, false, nullptr, 0, IDR_TOOLBAR,
        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // The graph control is created on m_static, which already has its geometry by now.
    m_graph.CreateCtrl(&m_static, IDC_GRAPH);
}

CDrawToolDlg::~CDrawToolDlg() = default;

bool CDrawToolDlg::LoadToolBar(unsigned resourceId, CDlgToolBarResource& resource) const
{
    if (resourceId != IDR_TOOLBAR)
        return false;
    resource.buttonSize = QSize(16, 15);
    resource.ids = {ID_DRAW_TOOL};
    QPixmap strip(16, 15);
    // A new pixmap has undefined contents, so it is cleared before the pencil is drawn.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // A pencil drawn across the button.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(2, 12, 12, 2);
    p.drawLine(3, 13, 13, 3);
    p.fillRect(QRect(1, 12, 2, 2), Qt::black);
    resource.strip = strip;
    return true;
}

namespace UI {

namespace {

// The process-wide manager's dialog must go before the application object does.
void dropSingletonDialog()
{
    // Assigning from an empty manager deletes the singleton's dialog and leaves null behind. It
    // needs a named variable because the assignment takes a non-const reference.
    CDrawToolDlgMng fresh;
    CDrawToolDlgMng::Singleton() = fresh;
}

} // namespace

CDrawToolDlgMng::CDrawToolDlgMng(CDrawToolDlgMng& other)
    : m_dlg(other.m_dlg)
{
    // The source gives up the dialog; otherwise both destructors would delete it.
    other.m_dlg = nullptr;
}

CDrawToolDlgMng& CDrawToolDlgMng::operator=(CDrawToolDlgMng& other)
{
    // Self-assignment would otherwise delete the dialog that is about to be kept.
    if (this != &other) {
        delete m_dlg;
        m_dlg = other.m_dlg;
        other.m_dlg = nullptr;
    }
    return *this;
}

CDrawToolDlgMng::~CDrawToolDlgMng()
{
    delete m_dlg;
}

CDrawToolDlgMng& CDrawToolDlgMng::Singleton()
{
    static CDrawToolDlgMng manager;
    return manager;
}

// The returned pointer stays owned by the manager, so callers must not delete it.
CDrawToolDlg* CDrawToolDlgMng::GetPtrDlg()
{
    if (!m_dlg) {
        CResourceHandleGuard guard;
        m_dlg = new CDrawToolDlg;
        // Only the singleton outlives the application object, so it alone registers the cleanup,
        // which Qt runs while destroying the application.
        if (this == &Singleton())
            qAddPostRoutine(dropSingletonDialog);
    }
    return m_dlg;
}

bool CDrawToolDlgMng::ShowDlg()
{
    CResourceHandleGuard guard;
    // Any result other than 1 counts as not confirmed.
    return GetPtrDlg()->DoModal() == 1;
}

} // namespace UI
