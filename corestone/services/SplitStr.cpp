#include "corestone/services/SplitStr.h"

#include "corestone/services/WideText.h"
#include "platform/text/NumberText.h"

#include <boost/regex.hpp>

#include <exception>
#include <string>

namespace misc {

namespace {

// A run holds only ASCII digits and points, one wchar_t each.
double runToDouble(std::wstring::const_iterator first, std::wstring::const_iterator last)
{
    QString run;
    run.reserve(static_cast<qsizetype>(last - first));
    for (; first != last; ++first)
        run.append(QChar(static_cast<char16_t>(*first)));
    return platform::wtof(run);
}

} // namespace

CSplitStr::CSplitStr(const QString& text, QChar separator)
{
    Init(text, separator);
}

void CSplitStr::Init(const QString& text, QChar separator)
{
    m_parts.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            m_parts.push_back(text.mid(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        m_parts.push_back(text.mid(start));
}

std::vector<double> CSplitStr::GetVal(const QString& text)
{
    std::vector<double> values;
    try {
        // [0-9] rather than \d: the digit class of a wide regex follows the global locale.
        static const boost::wregex separator(L"[^0-9.]");
        const std::wstring wide = detail::toWide(text);
        const boost::wsregex_token_iterator end;
        for (boost::wsregex_token_iterator it(wide.begin(), wide.end(), separator, -1); it != end; ++it) {
            if (it->length() > 0)
                values.push_back(runToDouble(it->first, it->second));
        }
    } catch (const std::exception&) {
        // Keep the numbers found so far.
    }
    return values;
}

} // namespace misc
