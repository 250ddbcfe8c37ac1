#pragma once

#include "plotpad/model/PointObj.h"

// Figures made by a tool carry a pen and a layer (a CShowObjImpl); the plain constructors,
// used when loading, give zero coordinates and an empty implementation until the file's
// one is read.

class CLineObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CLineObj)
public:
    CLineObj() = default;
    CLineObj(QPoint from, QPoint to);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 2; }
    QPoint GetHandle(int n) const override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;

    CPointObj m_p1, m_p2;
};

class CRectObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CRectObj)
public:
    CRectObj() = default;
    CRectObj(QPoint corner, QPoint opposite);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 4; }
    QPoint GetHandle(int n) const override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;

    CPointObj m_p1, m_p2;
};

class CCircleObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CCircleObj)
public:
    CCircleObj() = default;
    CCircleObj(QPoint centre, QPoint onCircle);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 2; }
    QPoint GetHandle(int n) const override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;
    int radius() const;

    CPointObj m_p1; // centre
    CPointObj m_p2; // on the circle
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
class CDimLineObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CDimLineObj)
public:
    CDimLineObj() = default;
    CDimLineObj(QPoint from, QPoint to);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    int GetHandleCount() const override { return 2; }
    QPoint GetHandle(int n) const override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;

    CPointObj m_p1, m_p2;
    std::int32_t m_nTick = 8;
    // Carried with the object and written back unchanged.
    std::int32_t m_nReserved = 8;
};
