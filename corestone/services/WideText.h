#pragma once

#include <QString>
#include <string>

namespace misc::detail {

// Boost.Regex works on wchar_t, which holds one code point here. These conversions join
// surrogate pairs and keep lone surrogates as they are, so a text survives the round trip
// unchanged, whatever it holds.
std::wstring toWide(QStringView text);
QString fromWide(const std::wstring& text);

} // namespace misc::detail
