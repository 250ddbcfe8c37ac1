/*
 * Defines the class record MassRow declares in the header, with schema 0.
 */
#include "TreeTestSupport.h"

namespace ledgertest {
PLATFORM_IMPLEMENT_SERIAL(MassRow, CElementResult, platform::VERSIONABLE_SCHEMA | 0)
}
