#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

// The value with exactly `decimals` digits after the point ("%.Nlf" of the Windows C runtime).
CORESTONE_EXPORT QString do_fraction(double value, int decimals);

// As do_fraction, then the fraction's trailing zeros and a point left last removed;
// a text without a point keeps its zeros (ToString(100, 0) is "100").
CORESTONE_EXPORT QString ToString(double value, int decimals);

// The file title of a path: the text after the last backslash (or, only when there is
// none, the last slash), cut before its last point unless `keepExtension`.
CORESTONE_EXPORT QString TitleFrmPath(const QString& path, bool keepExtension);
