#pragma once

#include "plotpad/model/PointObj.h"

// Figures made by a tool carry a pen and a layer (a CShowObjImpl); the plain constructors,
// used when loading, give zero coordinates and an empty implementation until the file's
// one is read.

// The figures defined by two points: the object's record, then P1 and P2; moving the
// figure moves both.
class CTwoPointObj : public CShowObj {
public:
    void Serialize(platform::CArchive& ar) override;
    void MoveBy(QPoint offset) override;

    CPointObj m_p1, m_p2;

protected:
    CTwoPointObj() = default;
    CTwoPointObj(std::unique_ptr<CShowObjImplBase> impl, QPoint p1, QPoint p2)
        : CShowObj(std::move(impl)), m_p1(p1.x(), p1.y()), m_p2(p2.x(), p2.y())
    {
    }
};

class CLineObj : public CTwoPointObj {
    PLATFORM_DECLARE_SERIAL(CLineObj)
public:
    CLineObj() = default;
    CLineObj(QPoint from, QPoint to);
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 2; }
    QPoint GetHandle(int n) const override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;
};

class CRectObj : public CTwoPointObj {
    PLATFORM_DECLARE_SERIAL(CRectObj)
public:
    CRectObj() = default;
    CRectObj(QPoint corner, QPoint opposite);
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 4; }
    QPoint GetHandle(int n) const override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;
};

// m_p1 is the centre, m_p2 a point on the circle.
class CCircleObj : public CTwoPointObj {
    PLATFORM_DECLARE_SERIAL(CCircleObj)
public:
    CCircleObj() = default;
    CCircleObj(QPoint centre, QPoint onCircle);
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 2; }
    QPoint GetHandle(int n) const override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;
    int radius() const;
};

class CEllipseObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CEllipseObj)
public:
    CEllipseObj() = default;
    CEllipseObj(QPoint centre, double ax, double ay);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 5; }
    QPoint GetHandle(int n) const override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;
    QRect box() const;

    CPointObj m_p1; // centre
    double m_ax = 0;
    double m_ay = 0;
};

// A dimension line: a line with a tick across each end. It has no property dialog.
class CDimLineObj : public CTwoPointObj {
    PLATFORM_DECLARE_SERIAL(CDimLineObj)
public:
    CDimLineObj() = default;
    CDimLineObj(QPoint from, QPoint to);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    int GetHandleCount() const override { return 2; }
    QPoint GetHandle(int n) const override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;

    std::int32_t m_nTick = 8;
    // Carried with the object and written back unchanged.
    std::int32_t m_nReserved = 8;
};
