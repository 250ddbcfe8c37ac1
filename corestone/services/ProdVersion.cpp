#include "corestone/services/ProdVersion.h"

#include "corestone/services/SplitStr.h"

#include <algorithm>
#include <climits>

namespace misc {
namespace {

// The leading number of a part as the C runtime reads it: blanks, a sign, then digits;
// 0 without digits, the int limits when it does not fit.
int leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

} // namespace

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
        const int a = i < mineParts.size() ? leadingNumber(mineParts[static_cast<int>(i)]) : 0;
        const int b = i < otherParts.size() ? leadingNumber(otherParts[static_cast<int>(i)]) : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

} // namespace misc
