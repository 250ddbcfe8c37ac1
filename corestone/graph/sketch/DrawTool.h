#pragma once

#include "corestone/CorestoneExport.h"

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace UI {

class IGraphModel;
class IDrawToolHost;

// Key and button flags of a mouse message.
enum : unsigned {
    MK_LBUTTON = 0x1,
    MK_RBUTTON = 0x2,
    MK_SHIFT = 0x4,
    MK_CONTROL = 0x8,
};

// The flags of a Qt mouse event.
CORESTONE_EXPORT unsigned mouseKeyFlags(const QMouseEvent* event);

// A mouse tool of the sketch control; the base only records the last message.
class CORESTONE_EXPORT vlDrawTool {
public:
    explicit vlDrawTool(IDrawToolHost* host)
        : m_host(host)
    {
    }
    vlDrawTool(const vlDrawTool&) = delete;
    vlDrawTool& operator=(const vlDrawTool&) = delete;

    virtual void OnLButtonDown(QWidget* wnd, unsigned flags, const QPoint& point);
    virtual void OnLButtonUp(QWidget* wnd, unsigned flags, const QPoint& point);
    virtual void OnMouseMove(QWidget* wnd, unsigned flags, const QPoint& point);
    virtual ~vlDrawTool();

protected:
    void Record(QWidget* wnd, unsigned flags, const QPoint& point);

    QPoint m_point;
    QWidget* m_wnd = nullptr;
    unsigned m_flags = 0;
    IDrawToolHost* m_host;
};

// Owns the current tool and hands it the control's mouse messages.
class CORESTONE_EXPORT IDrawToolHost {
public:
    virtual ~IDrawToolHost();
    virtual QPoint GetCurPoint() const = 0;
    virtual IGraphModel* GetModel() const = 0;
    virtual QPoint GetLastPoint() const = 0;
    // Null stands for the null tool.
    virtual void SetTool(vlDrawTool* tool) = 0;
    virtual void OnLButtonDown(QWidget* wnd, unsigned flags, const QPoint& point) = 0;
    virtual void OnLButtonUp(QWidget* wnd, unsigned flags, const QPoint& point) = 0;
    virtual void OnMouseMove(QWidget* wnd, unsigned flags, const QPoint& point) = 0;
    virtual void SetCurPoint(const QPoint& point) = 0;
    virtual void SetFlags(unsigned flags) = 0;
    virtual void SetLastPoint(const QPoint& point) = 0;
};

class CORESTONE_EXPORT vlDrawToolHost : public IDrawToolHost {
public:
    explicit vlDrawToolHost(IGraphModel* model);

    QPoint GetCurPoint() const override { return m_curPoint; }
    IGraphModel* GetModel() const override { return m_model; }
    QPoint GetLastPoint() const override { return m_lastPoint; }
    void SetTool(vlDrawTool* tool) override;
    vlDrawTool* GetTool() const { return m_tool; }
    void OnLButtonDown(QWidget* wnd, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(QWidget* wnd, unsigned flags, const QPoint& point) override;
    void OnMouseMove(QWidget* wnd, unsigned flags, const QPoint& point) override;
    void SetCurPoint(const QPoint& point) override { m_curPoint = point; }
    void SetFlags(unsigned flags) override { m_flags = flags; }
    void SetLastPoint(const QPoint& point) override { m_lastPoint = point; }

private:
    vlDrawTool* m_tool;
    QPoint m_lastPoint;
    QPoint m_curPoint;
    unsigned m_flags = 0;
    IGraphModel* m_model;
};

// The tool that does nothing; it stands in whenever no tool is set.
class CORESTONE_EXPORT vlNullTool : public vlDrawTool {
public:
    static vlNullTool& Instance();

    void OnLButtonDown(QWidget*, unsigned, const QPoint&) override {}
    void OnLButtonUp(QWidget*, unsigned, const QPoint&) override {}
    void OnMouseMove(QWidget*, unsigned, const QPoint&) override {}

private:
    vlNullTool();
};

} // namespace UI
