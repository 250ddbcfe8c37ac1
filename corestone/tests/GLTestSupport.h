#pragma once

// Cases that need an OpenGL context: they skip on the offscreen platform (a QOpenGLWidget
// crashes when shown there) and where no context can be made; the Xvfb CTest entries set
// MEROVAST_REQUIRE_GL, which turns such a skip into a failure.

#include "corestone/graph/opengl/OpenGLControl.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QString>
#include <gtest/gtest.h>

namespace gltest {

// Why OpenGL views cannot be shown here; empty when they can.
inline QString unavailableReason()
{
    if (QGuiApplication::platformName() == u"offscreen")
        return QStringLiteral("the offscreen platform cannot show OpenGL widgets (Xvfb CTest entries run these)");
    QOpenGLContext probe;
    probe.setFormat(UI::OpenGL::COpenGLControl::SurfaceFormat());
    if (!probe.create())
        return QStringLiteral("no OpenGL context can be made on platform ") + QGuiApplication::platformName();
    return {};
}

inline bool required()
{
    return qEnvironmentVariableIntValue("MEROVAST_REQUIRE_GL") != 0;
}

} // namespace gltest

// Skips the running test (fails it where OpenGL is required) when `why` is not empty.
#define GLTEST_SKIP_IF(why)                                                                                    \
    do {                                                                                                       \
        const QString reason_ = (why);                                                                         \
        if (!reason_.isEmpty()) {                                                                              \
            if (gltest::required())                                                                            \
                FAIL() << "OpenGL is required here: " << reason_.toStdString();                                \
            GTEST_SKIP() << reason_.toStdString();                                                             \
        }                                                                                                      \
    } while (0)

#define GLTEST_REQUIRE_CONTEXT() GLTEST_SKIP_IF(gltest::unavailableReason())
