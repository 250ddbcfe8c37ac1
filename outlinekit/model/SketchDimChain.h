#pragma once

#include "outlinekit/OutlinekitExport.h"

#include <QString>
#include <vector>

class CEntityPoint;

// One dimension chain of a sketch, over screen X or screen Y: positions in screen order,
// each grouping the vertices that stand at one screen coordinate. A position's key and value
// are the screen and world coordinate of its first vertex, read live.
class OUTLINEKIT_EXPORT CSketchDimChain {
public:
    explicit CSketchDimChain(bool axisX);

    // A vertex within 3 pixels of a position joins it and takes its coordinates, so vertices
    // drawn nearly in line snap into one line.
    void Add(CEntityPoint* vertex);
    void Remove(const CEntityPoint* vertex);
    void Clear() { m_positions.clear(); }

    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    int Key(int position) const;
    double Value(int position) const;
    std::vector<unsigned int> Keys() const;
    // "%g" of the world distance between each two neighbouring positions.
    std::vector<QString> Texts() const;

    // Makes the distance between positions `index` and `index + 1` equal `value` by moving
    // every later position; false for an index without a following position.
    bool SetDistance(int index, double value);

private:
    int screenOf(const CEntityPoint* vertex) const;
    double worldOf(const CEntityPoint* vertex) const;
    void setScreen(CEntityPoint* vertex, int screen) const;
    void setWorld(CEntityPoint* vertex, double world) const;

    bool m_axisX;
    std::vector<std::vector<CEntityPoint*>> m_positions;
};
