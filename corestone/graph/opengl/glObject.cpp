/*
 * Draws lines and arcs in immediate mode and wraps them in display lists. Compile records a
 * shape's Draw once and copies its extent, after which the shape is no longer needed: drawing
 * replays the list, and fitting the view uses the stored box. The list name is owned by one
 * glListObject and deleted with it.
 */
#include "corestone/graph/opengl/glObject.h"
#include "corestone/graph/opengl/glGeometry.h"

#include <GL/gl.h>
#include <algorithm>

namespace UI::OpenGL {

namespace {

void drawSegment(float x1, float y1, float x2, float y2)
{
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_STRIP);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

glExtent boxOf(float x1, float y1, float x2, float y2)
{
    // Sorts the ends, since a line may run in either direction and glExtent expects min before
    // max.
    return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

} // namespace

glObject::~glObject() = default;

void glObject::Draw() const {}

glExtent glObject::GetExtent() const
{
    return {};
}

glListObject::glListObject(unsigned long id, unsigned int list, const glExtent& extent)
    : glObject(id), m_list(list), m_extent(extent)
{
}

std::unique_ptr<glListObject> glListObject::Compile(unsigned long id, std::unique_ptr<glObject> shape)
{
    const GLuint list = glGenLists(1);
    // glGenLists returns 0 on failure. The object is still made, with its id and extent, but draws
    // nothing and has nothing to delete.
    if (list != 0) {
        glNewList(list, GL_COMPILE);
        shape->Draw();
        // A shape that ended the list itself must not end another one.
        GLint compiling = 0;
        glGetIntegerv(GL_LIST_INDEX, &compiling);
        if (static_cast<GLuint>(compiling) == list)
            glEndList();
    }
    // The extent is read before the shape is destroyed on return. The constructor is private, so
    // std::make_unique cannot be used.
    return std::unique_ptr<glListObject>(new glListObject(id, list, shape->GetExtent()));
}

glListObject::~glListObject()
{
    if (m_list != 0)
        glDeleteLists(m_list, 1);
}

void glListObject::Draw() const
{
    if (m_list != 0)
        glCallList(m_list);
}

glLineShape::glLineShape(float x1, float y1, float x2, float y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}

void glLineShape::Draw() const
{
    drawSegment(m_x1, m_y1, m_x2, m_y2);
}

glExtent glLineShape::GetExtent() const
{
    return boxOf(m_x1, m_y1, m_x2, m_y2);
}

glArcShape::glArcShape(float x1, float y1, float xm, float ym, float x2, float y2, bool arc)
    : m_x1(x1), m_y1(y1), m_xm(xm), m_ym(ym), m_x2(x2), m_y2(y2), m_arc(arc)
{
}

void glArcShape::Draw() const
{
    if (!m_arc) {
        drawSegment(m_x1, m_y1, m_x2, m_y2);
        return;
    }
    const auto span = glArcSpanThrough(GetStart(), GetMiddle(), GetEnd());
    // Points on one line give no circle: nothing is drawn, and GetExtent reports a zero box to
    // match.
    if (!span)
        return;
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_STRIP);
    for (const QPointF& p : glArcVertices(*span))
        glVertex2d(p.x(), p.y());
    glEnd();
}

glExtent glArcShape::GetExtent() const
{
    if (m_arc)
        return glArcExtent(GetStart(), GetMiddle(), GetEnd());
    return boxOf(m_x1, m_y1, m_x2, m_y2);
}

} // namespace UI::OpenGL
