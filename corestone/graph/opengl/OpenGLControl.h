#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/graph/opengl/IWorldGraphCtrl.h"
#include "corestone/graph/opengl/glGeometry.h"
#include "corestone/graph/opengl/glObjectRoot.h"

#include <QOpenGLWidget>
#include <QRect>
#include <QSurfaceFormat>
#include <memory>
#include <optional>
#include <vector>

namespace UI::OpenGL {

// A child window drawing with OpenGL 1.1 (compatibility profile) that its owner redraws on a
// frame timer. Shapes become display lists of the control's context; Qt makes that context at
// the first show, so shapes shown earlier wait and are compiled, in order, when it exists.
class CORESTONE_EXPORT COpenGLControl : public QOpenGLWidget, public UI::IWorldGraphCtrl {
    Q_OBJECT
public:
    ~COpenGLControl() override;

    // The format the control asks for: double buffer, RGB 8-8-8, depth 16, no alpha or stencil.
    static QSurfaceFormat SurfaceFormat();

    // Makes the control a visible child of `parent` at `rect`.
    void oglCreate(const QRect& rect, QWidget* parent);
    // The owner's frame timer, started on this control (startTimer): each tick draws a frame.
    void SetTimerHandle(int timerId) { m_timerHandle = timerId; }
    int GetTimerHandle() const { return m_timerHandle; }
    QRect GetCreateRect() const { return m_createRect; }

    void ZoomE() override { m_resetView = true; }
    void Clear() override;
    void ShowLine(unsigned long id, float x1, float y1, float x2, float y2) override;
    void ShowArc(unsigned long id, float x1, float y1, float x2, float y2, float radius, bool bigArc) override;
    void ShowArc(unsigned long id, float x1, float y1, float xm, float ym, float x2, float y2) override;

    const glViewParams& GetViewParams() const { return m_view; }
    bool IsViewResetPending() const { return m_resetView; }

protected:
    explicit COpenGLControl(QWidget* parent = nullptr);

    // Sets the viewport and the matrices.
    virtual void ResetShowOfView() {}
    virtual void DoDrawScene() const {}
    virtual void DoMouseMove(Qt::MouseButtons buttons, const QPoint& point) {}
    // Takes a compiled shape; the base has no place for it.
    virtual void AddShowObj(std::unique_ptr<glObject> object) {}

    void AddRoot(std::shared_ptr<glObjectRoot> root) { m_roots.push_back(std::move(root)); }
    glObjectRoot* GetRootAt(int i) { return m_roots.at(size_t(i)).get(); }
    const glObjectRoot* GetRootAt(int i) const { return m_roots.at(size_t(i)).get(); }

    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    std::optional<QPointF> m_lastMousePoint; // unset until the first mouse move
    glViewParams m_view;
    int m_clientWidth = 0; // device pixels
    int m_clientHeight = 0;
    bool m_resetView = true;

    // Drops the shapes waiting for the context and destroys every object, with the context
    // current so that their lists go; the roots themselves stay when asked.
    void ReleaseObjects(bool keepRoots);

private:
    class ContextScope;
    void oglDrawScene();
    void ShowShape(unsigned long id, std::unique_ptr<glObject> shape);

    struct PendingShape {
        unsigned long id;
        std::unique_ptr<glObject> shape;
    };

    int m_timerHandle = 0;
    std::vector<std::shared_ptr<glObjectRoot>> m_roots;
    std::vector<PendingShape> m_pending; // shown before the context existed
    QRect m_createRect;
    QMetaObject::Connection m_contextLoss;
};

} // namespace UI::OpenGL
