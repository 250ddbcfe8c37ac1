/*
 * Draws the objects of one root, scaled so that their joint extent fits the window. AddShowObj
 * widens the extent as objects arrive, and ResetShowOfView derives the projection from it.
 */
#include "corestone/graph/opengl/GLCtrl2D.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace UI::OpenGL {

GLCtrl2D::GLCtrl2D(QWidget* parent) : COpenGLControl(parent)
{
    AddRoot(std::make_shared<glObjectRoot>());
}

GLCtrl2D::~GLCtrl2D() = default;

void GLCtrl2D::Clear()
{
    m_extent.Zero();
    ReleaseObjects(true);
}

void GLCtrl2D::AddShowObj(std::unique_ptr<glObject> object)
{
    // A replaced object's box stays in the extent: it only grows until Clear.
    const glExtent extent = object->GetExtent();
    GetRootAt(0)->Add(std::move(object));
    if (!extent.IsValid())
        return;
    if (m_extent.IsValid())
        m_extent.Union(extent);
    else
        m_extent = extent;
}

void GLCtrl2D::DoDrawScene() const
{
    GetRootAt(0)->DrawAll();
}

void GLCtrl2D::Set2DViewport()
{
    glViewport(0, 0, m_clientWidth, m_clientHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const glViewBox box = glFit2DView(m_extent, m_clientWidth, m_clientHeight);
    if (box.fitted) {
        // The eye stands at z = 100 looking down, so depth is 100 - z and the range 0.1 to 101
        // shows z from -1 to 99.9, which includes the plane z = 0.
        glOrtho(box.left, box.right, box.bottom, box.top, 0.1, 101);
        gluLookAt(0, 0, 100, 0, 0, 0, 0, 1, 1);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLCtrl2D::ResetShowOfView()
{
    Set2DViewport();
}

} // namespace UI::OpenGL
