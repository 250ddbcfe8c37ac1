/*
 * Builds the sketch that the calculator starts with and runs its editor. The editor call can be
 * replaced by a runner shared by the whole process.
 */
#include "stagehand/control/ControlSketch.h"

#include "outlinekit/model/OutlinekitFcty.h"
#include "outlinekit/model/SketchInterfaces.h"
#include "outlinekit/model/SketchRecords.h"

namespace {

// An empty runner tests as false, which makes RunEditor open the real editor.
CControlSketch::EditorRunner& editorRunner()
{
    static CControlSketch::EditorRunner runner;
    return runner;
}

} // namespace

std::unique_ptr<ISketchDomain> CControlSketch::CreateOutlinekit() const
{
    using Coord = CEntityPoint::Coord;
    // Screen position and length in millimetres of each corner: a 200 mm square.
    const Coord left{80, misc::vlLenObj(100)};
    // Both axes use one pixel per millimetre: 80 to 280 on screen is 100 to 300 mm. Screen y grows
    // downwards while the length falls, from -50 to -250.
    const Coord right{280, misc::vlLenObj(300)};
    const Coord top{80, misc::vlLenObj(-50)};
    const Coord bottom{280, misc::vlLenObj(-250)};
    // Corners go round in order; the first is not repeated at the end.
    const std::vector<std::shared_ptr<CPLineSketchNode>> outline{
        std::make_shared<CPLineSketchNode>(left, top),
        std::make_shared<CPLineSketchNode>(right, top),
        std::make_shared<CPLineSketchNode>(right, bottom),
        std::make_shared<CPLineSketchNode>(left, bottom),
    };
    return COutlinekitFcty::Singleton().CreatePLine(outline);
}

int CControlSketch::RunEditor(ISketchDomain& sketch)
{
    if (editorRunner())
        return editorRunner()(sketch);
    return sketch.GetEditUI().DoModal();
}

CControlSketch::EditorRunner CControlSketch::SetEditorRunner(EditorRunner runner)
{
    EditorRunner previous = std::move(editorRunner());
    editorRunner() = std::move(runner);
    return previous;
}
