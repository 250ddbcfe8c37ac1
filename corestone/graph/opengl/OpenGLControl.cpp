#include "corestone/graph/opengl/OpenGLControl.h"
#include "corestone/graph/opengl/glShapeFactory.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTimerEvent>
#include <GL/gl.h>

UI::IWorldGraphCtrl::~IWorldGraphCtrl() = default;

namespace UI::OpenGL {

COpenGLControl::COpenGLControl(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(SurfaceFormat());
    setWindowTitle(QStringLiteral("OpenGL"));
    setCursor(Qt::ArrowCursor);
    // Every move counts, as the window system reports them, so a drag starts from where the
    // pointer really was.
    setMouseTracking(true);
}

COpenGLControl::~COpenGLControl()
{
    disconnect(m_contextLoss);
    if (m_timerHandle != 0)
        killTimer(m_timerHandle);
    // Objects of a root shared with someone else go too: their lists die with the context.
    ReleaseObjects(true);
    m_roots.clear();
}

QSurfaceFormat COpenGLControl::SurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(16);
    format.setStencilBufferSize(0);
    return format;
}

void COpenGLControl::oglCreate(const QRect& rect, QWidget* parent)
{
    setParent(parent);
    setGeometry(rect);
    m_createRect = rect;
    show();
}

// Makes the control's context current for a scope when it exists, and lets go at the end
// only when it was not current before.
class COpenGLControl::ContextScope {
public:
    explicit ContextScope(COpenGLControl& control) : m_control(control)
    {
        m_valid = control.isValid();
        if (m_valid && QOpenGLContext::currentContext() != control.context()) {
            control.makeCurrent();
            m_madeCurrent = true;
        }
    }
    ~ContextScope()
    {
        if (m_madeCurrent)
            m_control.doneCurrent();
    }
    bool valid() const { return m_valid; }

private:
    COpenGLControl& m_control;
    bool m_valid = false;
    bool m_madeCurrent = false;
};

void COpenGLControl::ReleaseObjects(bool keepRoots)
{
    m_pending.clear();
    ContextScope scope(*this);
    if (!keepRoots) {
        m_roots.clear();
        return;
    }
    for (const auto& root : m_roots)
        root->Clear();
}

void COpenGLControl::Clear()
{
    ReleaseObjects(false);
}

void COpenGLControl::ShowShape(unsigned long id, std::unique_ptr<glObject> shape)
{
    ContextScope scope(*this);
    if (!scope.valid())
        m_pending.push_back({id, std::move(shape)});
    else
        AddShowObj(glListObject::Compile(id, std::move(shape)));
}

void COpenGLControl::ShowLine(unsigned long id, float x1, float y1, float x2, float y2)
{
    ShowShape(id, glShapeFactory::Get().CreateLine(x1, y1, x2, y2));
}

void COpenGLControl::ShowArc(unsigned long id, float x1, float y1, float x2, float y2, float radius, bool bigArc)
{
    ShowShape(id, glShapeFactory::Get().CreateArcByRadius(x1, y1, x2, y2, radius, bigArc));
}

void COpenGLControl::ShowArc(unsigned long id, float x1, float y1, float xm, float ym, float x2, float y2)
{
    ShowShape(id, glShapeFactory::Get().CreateArcThrough(x1, y1, xm, ym, x2, y2));
}

void COpenGLControl::initializeGL()
{
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    glClearDepth(1.0);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    m_resetView = true;

    // Moving to another window gives the control a new context: the lists die with the old
    // one, so the shapes go while it is still there and no stale list name survives.
    disconnect(m_contextLoss);
    m_contextLoss = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { Clear(); },
                            Qt::DirectConnection);

    std::vector<PendingShape> pending;
    pending.swap(m_pending);
    for (auto& p : pending)
        AddShowObj(glListObject::Compile(p.id, std::move(p.shape)));
}

void COpenGLControl::resizeGL(int w, int h)
{
    const qreal ratio = devicePixelRatioF();
    m_clientWidth = qRound(w * ratio);
    m_clientHeight = qRound(h * ratio);
    if (w < 1 || h < 1 || window()->isMinimized())
        return;
    m_resetView = true;
}

void COpenGLControl::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    oglDrawScene();
}

void COpenGLControl::oglDrawScene()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (m_resetView) {
        ResetShowOfView();
        m_resetView = false;
    }
    DoDrawScene();
}

void COpenGLControl::timerEvent(QTimerEvent* event)
{
    if (m_timerHandle != 0 && event->timerId() == m_timerHandle)
        update();
    QOpenGLWidget::timerEvent(event);
}

void COpenGLControl::mouseMoveEvent(QMouseEvent* event)
{
    DoMouseMove(event->buttons(), event->position().toPoint());
    QOpenGLWidget::mouseMoveEvent(event);
}

} // namespace UI::OpenGL
