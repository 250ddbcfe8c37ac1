#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/graph/opengl/OpenGLControl.h"
#include "corestone/graph/opengl/glExtent.h"

namespace UI::OpenGL {

// Shows lines and arcs given in world units, fitted to the window with a margin.
class CORESTONE_EXPORT GLCtrl2D : public COpenGLControl {
    Q_OBJECT
public:
    explicit GLCtrl2D(QWidget* parent = nullptr);
    ~GLCtrl2D() override;

    // Empties the view; the extent starts again from nothing.
    void Clear() override;

    // The box of everything shown since the last Clear (it only grows).
    const glExtent& GetExtent() const { return m_extent; }

protected:
    void AddShowObj(std::unique_ptr<glObject> object) override;
    void DoDrawScene() const override;
    void ResetShowOfView() override;

private:
    void Set2DViewport();

    glExtent m_extent;
};

} // namespace UI::OpenGL
