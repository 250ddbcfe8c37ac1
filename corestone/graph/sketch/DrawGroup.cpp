/*
 * Builds dimension chains as groups of lines and texts, and passes a click on to the member under
 * the mouse. Both chain constructors use one template and differ in the axis and the lambda that
 * maps chain coordinates to x and y. Lines inherit a hot test that is false, so only segment texts
 * can become hot.
 */
#include "corestone/graph/sketch/DrawGroup.h"

#include "corestone/graph/sketch/DrawShapes.h"
#include "corestone/graph/sketch/DrawText.h"

namespace UI {

// Relies on SetHot having run for the current mouse position; with no hot member the click is
// dropped.
void vlDrawGroup::OnClick(IDimTextClick* receiver)
{
    if (m_hot)
        m_hot->OnClick(receiver);
}

namespace {

// Builds a chain along one axis; `at(along, across)` turns chain coordinates into a point.
template <class At>
void buildChain(vlDrawObjList& members, int across, const std::vector<unsigned int>& positions,
    const std::vector<QString>& texts, int axis, At at)
{
    const std::size_t n = positions.size();
    // n is unsigned, so without this guard n - 1 and n - 2 below would wrap around.
    if (n < 2)
        return;
    auto pos = [&](std::size_t i) { return static_cast<int>(positions[i]); };
    auto segmentText = [&](std::size_t i) {
        const unsigned int middle = (positions[i] + positions[i + 1]) >> 1;
        members.Append(std::make_unique<vlDrawAxisDimText>(
            static_cast<unsigned long>(i), at(static_cast<int>(middle), across), i < texts.size() ? texts[i] : QString(), axis));
    };
    members.Append(std::make_unique<vlDrawLine>(0, at(pos(0), across - 10), at(pos(0), across + 10)));
    // Positions 0, 100 and 300 give long ticks at 0 and 300, a short tick at 100, and texts 0 and
    // 1 centred at 50 and 200.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        members.Append(std::make_unique<vlDrawLine>(0, at(pos(i), across - 5), at(pos(i), across + 5)));
        segmentText(i - 1);
    }
    members.Append(std::make_unique<vlDrawLine>(0, at(pos(n - 1), across - 10), at(pos(n - 1), across + 10)));
    members.Append(std::make_unique<vlDrawLine>(0, at(pos(0), across), at(pos(n - 1), across)));
    segmentText(n - 2);
}

} // namespace

vlDrawHorDimLine::vlDrawHorDimLine(unsigned long id, int y, const std::vector<unsigned int>& xs, const std::vector<QString>& texts)
    : vlDrawGroup(id)
    , m_y(y)
{
    buildChain(m_members, y, xs, texts, 1, [](int along, int across) { return QPoint(along, across); });
}

vlDrawVerDimLine::vlDrawVerDimLine(unsigned long id, int x, const std::vector<unsigned int>& ys, const std::vector<QString>& texts)
    : vlDrawGroup(id)
    , m_x(x)
{
    buildChain(m_members, x, ys, texts, 0, [](int along, int across) { return QPoint(across, along); });
}

} // namespace UI
