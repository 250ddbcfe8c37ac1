#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

// Creates every missing level of the folder `path`; true when the folder exists
// afterwards, also when it existed before or the path ends with a '/'.
CORESTONE_EXPORT bool CreateMultiLayerDir(const QString& path);
