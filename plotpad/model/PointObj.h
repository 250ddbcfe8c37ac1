#pragma once

#include "plotpad/model/ShowObj.h"

#include <memory>
#include <vector>

// A point held in doubles; its pixel is the truncated pair. Drawn, handled and hit by
// nobody: the building block the other objects embed.
class CPointObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CPointObj)
public:
    CPointObj() = default;
    CPointObj(double x, double y) : m_x(x), m_y(y) {}

    void Serialize(platform::CArchive& ar) override;
    void MoveBy(QPoint offset) override;

    QPoint point() const;
    void setPoint(QPoint p)
    {
        m_x = p.x();
        m_y = p.y();
    }

    double m_x = 0;
    double m_y = 0;
};

// A list of points: stored and loaded, but not drawn, moved or hit.
class CPointCpsObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CPointCpsObj)
public:
    CPointCpsObj();
    ~CPointCpsObj() override;
    void Serialize(platform::CArchive& ar) override;

    std::vector<std::unique_ptr<CPointObj>> m_points;
};

// A polyline that holds nothing beyond the base: it draws nothing and is never hit.
class CPlineObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CPlineObj)
public:
    void Serialize(platform::CArchive& ar) override;
};
