#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class CGraphDC;
class CGraphDoc;
class CGraphMouseCtx;
class CNameValHolder;
class CShowObj;
class INameValMap;
class vlGraphCtrl;

// Mouse flags as the tools see them.
enum : unsigned { MK_LBUTTON = 0x1, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

// One way of turning mouse events into edits of a drawing.
class CGraphTool {
public:
    virtual ~CGraphTool() = default;
    virtual void Reset() {}
    virtual void OnLButtonDblClk(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc) {}
    virtual void OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) {}
    virtual void OnLButtonUp(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) {}
    virtual void OnMouseMove(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) {}
};

// Does nothing: current until a tool is chosen.
class CGraphNullTool : public CGraphTool {
public:
    static CGraphNullTool& instance();
};

// Creates an object by two clicks: the first places it, moving drags its handle, the
// second ends it.
class CGraphDragTool : public CGraphTool {
public:
    void OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;
    void OnLButtonUp(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;
    void OnMouseMove(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;
    virtual std::unique_ptr<CShowObj> CreateAt(QPoint point) = 0;

private:
    bool m_waiting = true;
    QPoint m_last;
};

// Creates a complete object on the button press.
class CGraphClickTool : public CGraphTool {
public:
    void OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;
    virtual std::unique_ptr<CShowObj> CreateAt(QPoint point) = 0;
};

class CGraphSelectTool : public CGraphTool {
public:
    CGraphSelectTool();
    ~CGraphSelectTool() override;
    void Reset() override;
    void OnLButtonDblClk(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc) override;
    void OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;
    void OnLButtonUp(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;
    void OnMouseMove(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;

    enum StateId { Start, Idle, MovingSelection, DraggingHandle, Inert, StateCount };
    StateId state() const { return m_stateId; }

    struct State;

private:
    friend struct State;
    void go(StateId id) { m_stateId = id; }

    std::unique_ptr<State> m_states[StateCount];
    StateId m_stateId = Start;
    QPoint m_moveRef;
    QPoint m_handleRef;
};

// Lets a host's user point at variable texts and enter their values.
class CGraphRunTool : public CGraphTool {
public:
    explicit CGraphRunTool(INameValMap* map);
    void OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;
    void OnMouseMove(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override;

private:
    INameValMap* m_map;
};

// The window's tools by name and the one that gets the mouse.
class CGraphToolMgr {
public:
    CGraphToolMgr();
    ~CGraphToolMgr();

    std::unique_ptr<CGraphTool> CreateTool(const QString& name);
    void RegisterTools(const QStringList& names, const QString* current);
    void SetCurrentTool(const QString& name);
    void SetHolder(CNameValHolder* holder) { m_holder = holder; }

    void OnLButtonDblClk(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc);
    void OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc);
    void OnLButtonUp(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc);
    void OnMouseMove(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc);

    // The hot point's red marker, or else the highlighted object in red with its tip.
    void DrawOverlay(CGraphDC& dc);

    CGraphMouseCtx& context() { return *m_ctx; }
    CGraphTool* currentTool() const { return m_current; }
    CGraphTool* tool(const QString& name) const;

private:
    std::map<QString, std::unique_ptr<CGraphTool>> m_tools;
    CGraphTool* m_current;
    CNameValHolder* m_holder = nullptr;
    std::unique_ptr<CGraphMouseCtx> m_ctx;
};
