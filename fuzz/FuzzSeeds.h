#pragma once

#include <QString>

namespace fuzzseeds {

// Writes the target's seed files, made by the program's own writers, into `folder`; defined
// by each target.
bool writeSeeds(const QString& folder);

} // namespace fuzzseeds
