#include "corestone/services/ReplaceStrOfFormuByStr.h"

#include "corestone/services/WideText.h"

#include <boost/regex.hpp>

#include <QString>

#include <cwchar>
#include <exception>
#include <string>

namespace {

// Every character outside [A-Za-z0-9_] goes in as \x{...}, so no name can carry regex syntax.
std::wstring escapedPattern(const std::wstring& name)
{
    std::wstring escaped;
    for (const wchar_t c : name) {
        const bool plain = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_';
        if (plain) {
            escaped.push_back(c);
        } else {
            wchar_t buffer[16];
            std::swprintf(buffer, 16, L"\\x{%lX}", static_cast<unsigned long>(c));
            escaped += buffer;
        }
    }
    // Explicit look-arounds: \b would depend on the locale next to non-ASCII characters.
    return L"(?<![A-Za-z0-9_])" + escaped + L"(?![A-Za-z0-9_])";
}

} // namespace

QString ReplaceStrOfFormuByStr(const QString& formula, const QString& name, const QString& replacement)
{
    if (name.isEmpty())
        return formula;
    try {
        const boost::wregex pattern(escapedPattern(misc::detail::toWide(name)));
        const std::wstring result = boost::regex_replace(misc::detail::toWide(formula), pattern,
                                                         misc::detail::toWide(replacement),
                                                         boost::regex_constants::format_literal);
        return misc::detail::fromWide(result);
    } catch (const std::exception&) {
        // A literal pattern is linear to match; should the library still give up, the
        // formula stays as it was.
        return formula;
    }
}
