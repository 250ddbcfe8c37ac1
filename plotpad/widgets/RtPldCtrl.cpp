/*
 * Hosts a drawing window whose single tool is the run tool, and feeds it values from the host's
 * map through a holder. The window keeps a raw pointer to the holder, so the holder has to outlive
 * it; destruction and move assignment are ordered for that. The window pointer clears itself when
 * a Qt parent deletes the window, which is why the calls test it first.
 */
#include "plotpad/widgets/RtPldCtrl.h"

#include "plotpad/model/NameValMap.h"
#include "plotpad/widgets/GraphCtrl.h"

#include <exception>

CRtPldCtrl::CRtPldCtrl() : m_wnd(new vlGraphCtrl(false)), m_holder(std::make_unique<CNameValHolder>())
{
    m_wnd->SetHolder(m_holder.get());
    const QString run = QStringLiteral("运行");
    m_wnd->RegisterTools({run}, &run);
}

CRtPldCtrl::~CRtPldCtrl()
{
    // The window goes first: its run tool points at the holder.
    delete m_wnd.data();
}

CRtPldCtrl::CRtPldCtrl(CRtPldCtrl&& other) noexcept : m_wnd(other.m_wnd), m_holder(std::move(other.m_holder))
{
    // Copying a QPointer leaves the source set, so without this both objects would delete the same
    // window. The holder stays at its heap address, and the window's pointer to it remains valid.
    other.m_wnd = nullptr;
}

CRtPldCtrl& CRtPldCtrl::operator=(CRtPldCtrl&& other) noexcept
{
    if (this == &other)
        return *this;
    // The old window is deleted while its holder still exists; the assignment of m_holder below
    // frees that holder.
    if (m_wnd != other.m_wnd)
        delete m_wnd.data();
    m_wnd = other.m_wnd;
    other.m_wnd = nullptr;
    m_holder = std::move(other.m_holder);
    return *this;
}

vlGraphCtrl* CRtPldCtrl::window() const { return m_wnd.data(); }

// The && reduces the result to 1 or 0, and a missing window gives 0.
int CRtPldCtrl::Create(QWidget* parent, int id, const QRect& rect) { return m_wnd && m_wnd->CreateInRect(parent, id, rect); }

void CRtPldCtrl::Load(const QString& path)
{
    if (!m_wnd)
        return;
    bool read = false;
    try {
        read = m_wnd->Load(path);
    } catch (const std::exception&) {
        // Nothing of a host's drawing is ever to be saved.
    }
    // An exception leaves read false and so clears the drawing too. With an empty path a false
    // result leaves the present drawing alone.
    if (!read && !path.isEmpty())
        m_wnd->ClearDrawing();
}

void CRtPldCtrl::Init(INameValMap* map)
{
    if (!m_wnd || !m_holder)
        return;
    m_holder->SetMap(map);
    m_wnd->RefreshValues(m_holder.get());
}
