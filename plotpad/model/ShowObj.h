#pragma once

#include "platform/archive/CObject.h"
#include "platform/gdi/ColorRef.h"
#include "platform/gdi/LogFont.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

class CGraphDC;
class CGraphLayerArray;
class CGraphMouseCtx;
class CShowObj;
class IGraphUi;
class INameValMap;

// The layer as an object's show implementation sees it.
class IGraphLayer {
public:
    virtual ~IGraphLayer() = default;
    virtual void DrawObj(CGraphDC& dc, CShowObj& object) = 0;
    virtual void WriteName(platform::CArchive& ar) const = 0;
};

// The process-wide layer every object starts on: always drawn, written with an empty name.
IGraphLayer* defaultGraphLayer();

// What draws an object with its own pen through its layer. An object's first record is a
// one-element list holding it, read as this class.
class CShowObjImplBase : public platform::CObject {
    PLATFORM_DECLARE_DYNAMIC(CShowObjImplBase)
public:
    virtual void Draw(CGraphDC& dc, CShowObj& object) = 0;
    virtual bool EditLineStyle(IGraphUi& ui) = 0;
    virtual void ResolveLayer(const CGraphLayerArray* layers) = 0;
    virtual void SetLayer(IGraphLayer* layer) = 0;
};

// No pen and no layer: draws the object in white, one pixel wide, on every layer.
class CEmptyShowObjImpl : public CShowObjImplBase {
    PLATFORM_DECLARE_SERIAL(CEmptyShowObjImpl)
public:
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc, CShowObj& object) override;
    bool EditLineStyle(IGraphUi& ui) override;
    void ResolveLayer(const CGraphLayerArray* layers) override;
    void SetLayer(IGraphLayer* layer) override;
};

class CShowObjImpl : public CShowObjImplBase {
    PLATFORM_DECLARE_SERIAL(CShowObjImpl)
public:
    CShowObjImpl();
    ~CShowObjImpl() override;

    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc, CShowObj& object) override;
    bool EditLineStyle(IGraphUi& ui) override;
    // Attaches the layer named on loading (an unknown name gives the default layer).
    void ResolveLayer(const CGraphLayerArray* layers) override;
    void SetLayer(IGraphLayer* layer) override;

    IGraphLayer* layer() const { return m_layer; }
    const QString* pendingLayerName() const { return m_pendingName.get(); }

    int m_nPenStyle = 0;
    UI::COLORREF m_crColor = UI::RGB(255, 255, 255);
    int m_nWidth = 1;

private:
    IGraphLayer* m_layer;
    std::unique_ptr<QString> m_pendingName;
};

// Base of every drawing object. Coordinates are window pixels, y downwards. Rectangles
// handed to HitTest are GDI rectangles (QRect fields as the RECT numbers).
class CShowObj : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CShowObj)
public:
    CShowObj();
    // With an implementation that carries a pen and a layer (objects made by a tool).
    explicit CShowObj(std::unique_ptr<CShowObjImplBase> impl);
    ~CShowObj() override;
    CShowObj(const CShowObj&) = delete;
    CShowObj& operator=(const CShowObj&) = delete;

    void Serialize(platform::CArchive& ar) override;

    virtual void ShowTip(IGraphUi& tip, const UI::LOGFONTW& font);
    // Draws with whatever pen and text colour the context has selected.
    virtual void Draw(CGraphDC& dc);
    virtual bool EditProperties(IGraphUi& ui);
    virtual void EditValue(IGraphUi& ui, INameValMap* map);
    virtual int GetHandleCount() const;
    // Handle n, counted from 1.
    virtual QPoint GetHandle(int n) const;
    virtual void OnHover(CGraphMouseCtx* context);
    virtual void MoveBy(QPoint offset);
    virtual void MoveHandleTo(int n, QPoint point);
    virtual bool HitTest(const QRect& rect) const;
    virtual void RefreshValue(INameValMap* map);

    // The first handle within reach of p, or 0.
    int HitHandle(QPoint p) const;
    void MoveHandle(QPoint from, QPoint to);
    // White 9 by 9 squares centred on the handles.
    void DrawHandles(CGraphDC& dc) const;
    // Drawn with its own pen, through its layer.
    void DrawThroughImpl(CGraphDC& dc) { m_impl->Draw(dc, *this); }

    CShowObjImplBase& impl() const { return *m_impl; }

private:
    std::unique_ptr<CShowObjImplBase> m_impl;
};
