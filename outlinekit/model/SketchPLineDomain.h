#pragma once

#include "corestone/services/ConvexHull.h"
#include "outlinekit/model/SketchDomainBase.h"

#include <memory>
#include <vector>

class CPLineSketchNode;

// The closed outline of line and arc edges. Edge k (1..n) runs from vertex k−1 to vertex k
// (edge n back to vertex 0) with the arc data of vertex k−1; in the schematic it has the id
// 2k−1 and its radius text 2k, the chains 2n+1 and 2n+2.
class OUTLINEKIT_EXPORT CSketchPLineDomain : public CSketchDomainBase {
public:
    using Nodes = std::vector<std::shared_ptr<CPLineSketchNode>>;

    explicit CSketchPLineDomain(const Nodes& outline);
    ~CSketchPLineDomain() override;

    const Nodes& GetOutline() const { return m_outline; }

    // ISketchEditModel
    void AddEdge() override;
    void Calculate() override;
    void OnRadiusTextChanged() override;
    bool CanDeleteEdge() const override;
    bool IsSelectedEdgeLine() const override;
    void OnMoveHandle() override;
    void OnMoveAll(unsigned long id, const QRect& rect, const QPoint& offset) override;
    void Redraw() override;
    void DeleteEdge() override;
    void ToggleArcLine() override;

    // I4StreamFile: the outline travels as an object array of its nodes.
    std::unique_ptr<platform::CObject> GetObjToStore() override;
    void SetLoadedObj(std::unique_ptr<platform::CObject> object) override;
    const platform::CRuntimeClass* GetObjClass() const override;

    // The flat list (x0, y0, then sweep, x, y per further vertex, then the closing sweep)
    // in world millimetres that the outline geometry works on.
    std::vector<double> WorldOutline() const;

protected:
    bool lastLoadTaken() const override { return m_lastLoadTaken; }

private:
    int edgeCount() const { return static_cast<int>(m_outline.size()); }
    // The selected edge k (1..n), or 0 for none.
    int selectedEdge() const;
    CPLineSketchNode& startOf(int edge) const;
    CPLineSketchNode& endOf(int edge) const;
    void rebuildChains();
    void showRectangle(const geometry::CConvexHull::point* corners) const;

    Nodes m_outline;
    bool m_lastLoadTaken = true;
};
