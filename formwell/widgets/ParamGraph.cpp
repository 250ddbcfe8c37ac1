/*
 * Defines the sketch control's defaulted constructor and destructor out of line.
 */
#include "formwell/widgets/ParamGraph.h"

namespace UI {

CParamGraph::CParamGraph() = default;
CParamGraph::~CParamGraph() = default;

} // namespace UI
