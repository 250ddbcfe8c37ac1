#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/graph/opengl/OpenGLControl.h"

namespace UI::OpenGL {

// A wire-frame cube in perspective: a left drag turns it, a right drag moves it nearer or
// farther, a middle drag pans.
class CORESTONE_EXPORT GLZoomRotateCtrl : public COpenGLControl {
    Q_OBJECT
public:
    explicit GLZoomRotateCtrl(QWidget* parent = nullptr);
    ~GLZoomRotateCtrl() override;

protected:
    void DoDrawScene() const override;
    void DoMouseMove(Qt::MouseButtons buttons, const QPoint& point) override;
    void ResetShowOfView() override;
};

} // namespace UI::OpenGL
