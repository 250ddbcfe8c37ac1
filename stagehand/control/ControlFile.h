#pragma once

#include "stagehand/control/ControlBase.h"

// Has no operations of its own: opening and saving belong to the main program's document.
class STAGEHAND_EXPORT CControlFile : public CControlBase {};
