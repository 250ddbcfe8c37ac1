/*
 * Declares the single access point for building sketch objects from pixel coordinates. Each Create
 * method passes ownership to the caller through a unique_ptr, and all of them are const because
 * the factory holds no state.
 */
#pragma once

#include "corestone/graph/sketch/DrawObjList.h"

#include <memory>
#include <vector>

namespace UI {

// Makes the objects the sketch control shows.
class CORESTONE_EXPORT vlDrawObjFactory {
public:
    static vlDrawObjFactory& Singleton();

    std::unique_ptr<vlDrawObjList> CreateList() const;
    std::unique_ptr<vlDrawObj> CreateArc(unsigned long id, QPoint start, QPoint end, double angle) const;
    std::unique_ptr<vlDrawObj> CreateLine(unsigned long id, QPoint from, QPoint to) const;
    std::unique_ptr<vlDrawObj> CreateText(unsigned long id, QPoint centre, const QString& text) const;
    std::unique_ptr<vlDrawObj> CreateDimText(unsigned long id, QPoint centre, const QString& text) const;
    // Positions and texts pair up by segment: n positions make n - 1 segments, and texts beyond
    // those are ignored.
    std::unique_ptr<vlDrawObj> CreateHorDimLine(unsigned long id, int y, const std::vector<unsigned int>& xs,
        const std::vector<QString>& texts) const;
    std::unique_ptr<vlDrawObj> CreateVerDimLine(unsigned long id, int x, const std::vector<unsigned int>& ys,
        const std::vector<QString>& texts) const;

private:
    vlDrawObjFactory() = default;
};

} // namespace UI
