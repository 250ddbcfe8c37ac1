/*
 * Decides whether one dotted version text is later than another by splitting both at the points
 * and comparing the parts as integers.
 */
#include "corestone/services/ProdVersion.h"

#include "corestone/services/SplitStr.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace misc {

CProdVersion::CProdVersion(const QString& version)
    : m_version(version)
{
}

bool CProdVersion::IsNewest(const CProdVersion& other) const
{
    return DoIsNewest(m_version, other.m_version);
}

bool CProdVersion::DoIsNewest(const QString& mine, const QString& other) const
{
    const CSplitStr mineParts(mine, u'.');
    const CSplitStr otherParts(other, u'.');
    const unsigned count = std::max(mineParts.size(), otherParts.size());
    for (unsigned i = 0; i < count; ++i) {
        const int a = i < mineParts.size() ? platform::wtoi(mineParts[static_cast<int>(i)]) : 0;
        const int b = i < otherParts.size() ? platform::wtoi(otherParts[static_cast<int>(i)]) : 0;
        // The first difference decides: "1.10" is later than "1.9" because 10 > 9, although as
        // text it would sort before.
        if (a != b)
            return a > b;
    }
    // Equal throughout, as "1.2" and "1.2.0" are, so neither is newer.
    return false;
}

} // namespace misc
