#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/graph/opengl/glExtent.h"

#include <QPointF>
#include <memory>

namespace UI::OpenGL {

// Something the OpenGL views draw, addressed by the owner's id.
class CORESTONE_EXPORT glObject {
public:
    explicit glObject(unsigned long id = 0) : m_id(id) {}
    virtual ~glObject();
    glObject(const glObject&) = delete;
    glObject& operator=(const glObject&) = delete;

    unsigned long GetID() const { return m_id; }

    // Emits the GL calls of the object; needs the view's context current.
    virtual void Draw() const;
    virtual glExtent GetExtent() const;

protected:
    unsigned long m_id;
};

// A shape compiled once into a display list. The list belongs to the context that was current
// when it was compiled, and that context must be current when the object is destroyed.
class CORESTONE_EXPORT glListObject : public glObject {
public:
    // Compiles the shape into a new list and destroys the shape.
    static std::unique_ptr<glListObject> Compile(unsigned long id, std::unique_ptr<glObject> shape);
    ~glListObject() override;

    void Draw() const override;
    glExtent GetExtent() const override { return m_extent; }
    unsigned int GetListName() const { return m_list; }

private:
    glListObject(unsigned long id, unsigned int list, const glExtent& extent);

    unsigned int m_list = 0; // 0: no list
    glExtent m_extent;
};

// A white line between two points.
class CORESTONE_EXPORT glLineShape : public glObject {
public:
    glLineShape(float x1, float y1, float x2, float y2);

    void Draw() const override;
    glExtent GetExtent() const override;

    QPointF GetStart() const { return {m_x1, m_y1}; }
    QPointF GetEnd() const { return {m_x2, m_y2}; }

private:
    float m_x1, m_y1, m_x2, m_y2;
};

// A white arc through a start, a middle and an end point, or the straight line from start to
// end when it is not an arc.
class CORESTONE_EXPORT glArcShape : public glObject {
public:
    glArcShape(float x1, float y1, float xm, float ym, float x2, float y2, bool arc);

    void Draw() const override;
    glExtent GetExtent() const override;

    QPointF GetStart() const { return {m_x1, m_y1}; }
    QPointF GetMiddle() const { return {m_xm, m_ym}; }
    QPointF GetEnd() const { return {m_x2, m_y2}; }
    bool IsArc() const { return m_arc; }

private:
    float m_x1, m_y1, m_xm, m_ym, m_x2, m_y2;
    bool m_arc;
};

} // namespace UI::OpenGL
