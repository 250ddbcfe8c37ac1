#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/graph/opengl/glObject.h"

#include <memory>
#include <vector>

namespace UI::OpenGL {

// The objects of a view in drawing order; an id appears at most once.
class CORESTONE_EXPORT glObjectRoot {
public:
    glObjectRoot() = default;
    virtual ~glObjectRoot();
    glObjectRoot(const glObjectRoot&) = delete;
    glObjectRoot& operator=(const glObjectRoot&) = delete;

    // Destroys the object with the same id, if any, and appends the new one.
    void Add(std::unique_ptr<glObject> object);
    // Destroys every object, in order.
    void Clear();
    void DrawAll() const;

    size_t GetCount() const { return m_objects.size(); }
    const glObject* GetAt(size_t i) const { return m_objects.at(i).get(); }

private:
    std::vector<std::unique_ptr<glObject>> m_objects;
};

} // namespace UI::OpenGL
