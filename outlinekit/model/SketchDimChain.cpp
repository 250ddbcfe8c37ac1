/*
 * Groups vertices into positions along one axis, kept in rising screen order, and derives the
 * distance texts between neighbours from their world values. Add snaps a vertex to a near position
 * or inserts a new one, and Remove drops a position with its last vertex, so no group is ever
 * empty. SetDistance shifts world values only and leaves the screen order alone. The vertices are
 * raw pointers that are not deleted here and must stay alive while in the chain.
 */
#include "outlinekit/model/SketchDimChain.h"

#include "outlinekit/model/SketchRecords.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// Differences of 0 to 3 snap together; 4 starts a new position.
constexpr int kSnapBelow = 4;
}

CSketchDimChain::CSketchDimChain(bool axisX)
    : m_axisX(axisX)
{
}

int CSketchDimChain::screenOf(const CEntityPoint* vertex) const
{
    const QPoint p = vertex->GetScreenPoint();
    return m_axisX ? p.x() : p.y();
}

double CSketchDimChain::worldOf(const CEntityPoint* vertex) const
{
    return m_axisX ? vertex->GetWorld_X() : vertex->GetWorld_Y();
}

void CSketchDimChain::setScreen(CEntityPoint* vertex, int screen) const
{
    QPoint p = vertex->GetScreenPoint();
    (m_axisX ? p.rx() : p.ry()) = screen;
    vertex->SetScreenPoint(p);
}

void CSketchDimChain::setWorld(CEntityPoint* vertex, double world) const
{
    if (m_axisX)
        vertex->SetWorld_X(world);
    else
        vertex->SetWorld_Y(world);
}

int CSketchDimChain::Key(int position) const
{
    // The index must be in range. The first vertex can speak for its group because Add copies its
    // coordinates to those that join.
    return screenOf(m_positions[static_cast<std::size_t>(position)].front());
}

double CSketchDimChain::Value(int position) const
{
    return worldOf(m_positions[static_cast<std::size_t>(position)].front());
}

void CSketchDimChain::Add(CEntityPoint* vertex)
{
    const int screen = screenOf(vertex);
    for (auto& position : m_positions) {
        const CEntityPoint* first = position.front();
        // Screen values come from the file: their difference may not fit an int.
        if (std::llabs(std::int64_t(screenOf(first)) - screen) < kSnapBelow) {
            // Joining changes the vertex itself: with a position at 100, a vertex at 103 moves to
            // 100 and takes over its world value.
            setScreen(vertex, screenOf(first));
            setWorld(vertex, worldOf(first));
            position.push_back(vertex);
            return;
        }
    }
    const auto next = std::find_if(m_positions.begin(), m_positions.end(),
                                   [&](const auto& position) { return screenOf(position.front()) > screen; });
    if (next != m_positions.end()) {
        // Screen order wins over world values that contradict it.
        const double following = worldOf(next->front());
        // World X should rise along the chain and world Y fall. On X, a new vertex at 50 before a
        // position at 40 is set to 40.
        const bool contradicts = m_axisX ? following <= worldOf(vertex) : following >= worldOf(vertex);
        if (contradicts)
            setWorld(vertex, following);
    }
    m_positions.insert(next, std::vector<CEntityPoint*>{vertex});
}

void CSketchDimChain::Remove(const CEntityPoint* vertex)
{
    for (auto it = m_positions.begin(); it != m_positions.end(); ++it) {
        const auto found = std::find(it->begin(), it->end(), vertex);
        if (found == it->end())
            continue;
        it->erase(found);
        if (it->empty())
            m_positions.erase(it);
        // Erasing invalidates the iterators, so the loop must end here.
        return;
    }
}

std::vector<unsigned int> CSketchDimChain::Keys() const
{
    std::vector<unsigned int> keys;
    keys.reserve(m_positions.size());
    for (int i = 0; i < PositionCount(); ++i)
        keys.push_back(static_cast<unsigned int>(Key(i)));
    return keys;
}

std::vector<QString> CSketchDimChain::Texts() const
{
    std::vector<QString> texts;
    // World values 0, 1500 and 4000 give "1500" and "2500"; fewer than two positions give no text.
    for (int i = 0; i + 1 < PositionCount(); ++i)
        texts.push_back(platform::formatText(u"%g", std::fabs(Value(i + 1) - Value(i))));
    return texts;
}

bool CSketchDimChain::SetDistance(int index, double value)
{
    if (index < 0 || index + 1 >= PositionCount())
        return false;
    const double shift = value - std::fabs(Value(index + 1) - Value(index));
    // World Y grows upwards while screen Y grows downwards: later positions lie lower.
    const double signedShift = m_axisX ? shift : -shift;
    // Moving all later positions keeps their distances: on X, 0, 1500, 4000 with index 0 set to
    // 2000 becomes 0, 2000, 4500.
    for (std::size_t p = static_cast<std::size_t>(index) + 1; p < m_positions.size(); ++p) {
        for (CEntityPoint* vertex : m_positions[p])
            setWorld(vertex, worldOf(vertex) + signedShift);
    }
    return true;
}
