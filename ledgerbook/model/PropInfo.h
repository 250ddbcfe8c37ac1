#pragma once

// Property rows belong to the property grid; this path stays for code written against it.
#include "traitboard/model/PropInfo.h"
