/*
 * Declares the sketches of one line and one arc over a shared base that holds the two end points
 * and answers the outline and file operations with nothing. The derived classes add just drawing
 * and handle dragging, and the arc its own angle and radius.
 */
#pragma once

#include "outlinekit/model/SketchDomainBase.h"
#include "outlinekit/model/SketchRecords.h"

// The two simple sketches: one straight edge, one arc. They keep nothing in their file and
// leave the outline operations empty.
class OUTLINEKIT_EXPORT CSketchSimpleDomain : public CSketchDomainBase {
public:
    CSketchSimpleDomain(const CEntityPoint& start, const CEntityPoint& end);

    const CEntityPoint& GetStart() const { return m_start; }
    const CEntityPoint& GetEnd() const { return m_end; }

    void AddEdge() override {}
    void Calculate() override {}
    void OnRadiusTextChanged() override {}
    bool CanDeleteEdge() const override { return false; }
    bool IsSelectedEdgeLine() const override { return true; }
    void OnMoveAll(unsigned long, const QRect&, const QPoint&) override {}
    void DeleteEdge() override {}
    void ToggleArcLine() override {}

    // With nothing stored and any loaded object dropped, the points stay as constructed, and Open
    // succeeds whenever the file itself loads.
    std::unique_ptr<platform::CObject> GetObjToStore() override { return nullptr; }
    void SetLoadedObj(std::unique_ptr<platform::CObject>) override {}
    const platform::CRuntimeClass* GetObjClass() const override;

protected:
    // Both dimension chains point at these two members, so a change of screen point has to go
    // through moveVertex.
    CEntityPoint m_start;
    CEntityPoint m_end;
};

class OUTLINEKIT_EXPORT CSketchLineDomain : public CSketchSimpleDomain {
public:
    CSketchLineDomain(const CEntityPoint& start, const CEntityPoint& end);
    void OnMoveHandle() override;
    void Redraw() override;
};

class OUTLINEKIT_EXPORT CSketchArcDomain : public CSketchSimpleDomain {
public:
    CSketchArcDomain(const CEntityPoint& start, const CEntityPoint& end, const CSketchRadAngleAndRadii& arc);
    const CSketchRadAngleAndRadii& GetArc() const { return m_arc; }
    void OnMoveHandle() override;
    void Redraw() override;

private:
    // Bending replaces the angle and at most turns the radius's sign; the size stays as given.
    CSketchRadAngleAndRadii m_arc;
};
