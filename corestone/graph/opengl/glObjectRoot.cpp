/*
 * Keeps a view's objects, replacing by id and drawing in insertion order.
 */
#include "corestone/graph/opengl/glObjectRoot.h"

#include <algorithm>

namespace UI::OpenGL {

glObjectRoot::~glObjectRoot()
{
    Clear();
}

void glObjectRoot::Add(std::unique_ptr<glObject> object)
{
    const unsigned long id = object->GetID();
    const auto same = std::find_if(m_objects.begin(), m_objects.end(),
                                   [id](const std::unique_ptr<glObject>& o) { return o->GetID() == id; });
    // The replacement goes to the end, so it is drawn last instead of taking the old place.
    if (same != m_objects.end())
        m_objects.erase(same);
    m_objects.push_back(std::move(object));
}

void glObjectRoot::Clear()
{
    // Resetting one by one fixes the order of destruction, which clear() alone does not promise.
    for (auto& object : m_objects)
        object.reset();
    m_objects.clear();
}

void glObjectRoot::DrawAll() const
{
    for (const auto& object : m_objects)
        object->Draw();
}

} // namespace UI::OpenGL
