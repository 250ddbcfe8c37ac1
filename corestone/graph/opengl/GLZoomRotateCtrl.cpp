/*
 * Draws a cube as seen through a perspective camera whose pan, distance and angles live in m_view.
 * A mouse move only changes those numbers and raises m_resetView; the base class then calls
 * ResetShowOfView before DoDrawScene in the next frame. The matrices stay loaded between frames,
 * so a change to m_view shows only after that flag is raised.
 */
#include "corestone/graph/opengl/GLZoomRotateCtrl.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace UI::OpenGL {

GLZoomRotateCtrl::GLZoomRotateCtrl(QWidget* parent) : COpenGLControl(parent) {}

GLZoomRotateCtrl::~GLZoomRotateCtrl() = default;

void GLZoomRotateCtrl::ResetShowOfView()
{
    glViewport(0, 0, m_clientWidth, m_clientHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(35, double(m_clientWidth) / m_clientHeight, 0.01, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Each call multiplies on the right, so a vertex is turned first, then panned, then pushed
    // back. Panning therefore follows the screen axes however the cube is turned.
    glTranslatef(0, 0, -m_view.distance);
    glTranslatef(m_view.panX, m_view.panY, 0);
    glRotatef(m_view.rotX, 1, 0, 0);
    glRotatef(m_view.rotY, 0, 1, 0);
}

void GLZoomRotateCtrl::DoDrawScene() const
{
    // Counter-clockwise faces seen from outside; the polygon mode shows their edges.
    static const float faces[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},         // front
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},     // back
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},         // top
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},     // bottom
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},         // right
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},     // left
    };
    glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (const auto& v : face)
            glVertex3f(v[0], v[1], v[2]);
    glEnd();
}

void GLZoomRotateCtrl::DoMouseMove(Qt::MouseButtons buttons, const QPoint& point)
{
    glApplyMouseMove(m_view, m_lastMousePoint, buttons, point);
    // No GL call here: the matrices are rebuilt while painting, when the context is current.
    m_resetView = true;
}

} // namespace UI::OpenGL
