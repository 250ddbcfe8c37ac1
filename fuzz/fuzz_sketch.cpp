// Feeds arbitrary bytes to the sketch reader as a ".skc" file, opened over an outline; what
// opens is shown, measured, saved and opened again. A crash or an exception is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "outlinekit/model/SketchPLineDomain.h"
#include "outlinekit/tests/SketchTestSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::answerMessageBoxes();
    sketchtest::FakeEditHost host;
    host.path = fuzzsupport::writeInput(QStringLiteral("input.skc"),
                                        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    CSketchPLineDomain sketch(sketchtest::startingSquare());
    sketch.SetEditHost(&host);
    if (!sketch.Open())
        return 0;
    host.path = fuzzsupport::workFolder() + QStringLiteral("/copy.skc");
    if (!sketch.Save())
        return 0;
    CSketchPLineDomain again(sketchtest::startingSquare());
    again.SetEditHost(&host);
    if (!again.Open())
        std::abort();
    return 0;
}

namespace fuzzseeds {

bool writeSeeds(const QString& folder)
{
    using sketchtest::node;
    sketchtest::FakeEditHost host;
    auto kite = sketchtest::startingSquare();
    kite[2]->m_arc = CSketchRadAngleAndRadii(-2.5, misc::vlLenObj(-123.456));
    kite[3] = node(80, 100, 300, -260.0004);
    struct {
        const char* name;
        std::vector<std::shared_ptr<CPLineSketchNode>> outline;
    } sketches[] = {
        {"square.skc", sketchtest::startingSquare()},
        {"kite.skc", kite},
        {"triangle.skc", {node(0, 0, 0, 0), node(100, 1000, 0, 0), node(100, 1000, 100, -1000)}},
        // Screen coordinates at both ends of the int range, as a damaged file may hold them.
        {"extremes.skc", {node(0x80000001u, 0, 0x80000001u, 1000), node(0x7FFFFFFFu, 1000, 0x80000001u, 1000),
                          node(0x7FFFFFFFu, 1000, 100, 0), node(0x80000001u, 0, 100, 0)}},
    };
    sketches[3].outline[1]->m_arc = CSketchRadAngleAndRadii(-2.5, misc::vlLenObj(500));
    for (const auto& s : sketches) {
        CSketchPLineDomain sketch(s.outline);
        sketch.SetEditHost(&host);
        host.path = folder + u'/' + QLatin1String(s.name);
        if (!sketch.Save())
            return false;
    }
    return true;
}

} // namespace fuzzseeds
