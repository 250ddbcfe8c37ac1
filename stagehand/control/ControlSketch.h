#pragma once

#include "stagehand/control/ControlBase.h"

#include <functional>
#include <memory>

class ISketchDomain;

class STAGEHAND_EXPORT CControlSketch : public CControlBase {
public:
    using EditorRunner = std::function<int(ISketchDomain& sketch)>;

    // The starting outline of the area and perimeter calculator: a closed 200 mm square.
    std::unique_ptr<ISketchDomain> CreateOutlinekit() const;

    // Shows the sketch's editor modally; its result.
    static int RunEditor(ISketchDomain& sketch);
    // Tests replace the modal editor; returns the previous runner, an empty one restores it.
    static EditorRunner SetEditorRunner(EditorRunner runner);
};
