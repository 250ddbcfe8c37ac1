#include "corestone/services/SplitStr.h"

#include "corestone/services/WideText.h"

#include <boost/regex.hpp>

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace misc {

namespace {

// A run holds only digits and points. Reads its longest prefix that forms a decimal number,
// 0 when there is none, as the C runtime's text-to-double conversion would.
double runToDouble(const std::wstring& run)
{
    std::string narrow;
    narrow.reserve(run.size());
    for (const wchar_t c : run)
        narrow.push_back(static_cast<char>(c));

    double value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large for a double gives infinity; too small rounds to zero.
        const auto firstNonZero = narrow.find_first_not_of("0");
        const bool large = firstNonZero != std::string::npos && narrow[firstNonZero] != '.';
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (error != std::errc())
        return 0.0;
    return value;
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
                values.push_back(runToDouble(it->str()));
        }
    } catch (const std::exception&) {
        // Keep the numbers found so far.
    }
    return values;
}

} // namespace misc
