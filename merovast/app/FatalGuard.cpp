/*
 * Turns an escaped exception into the text shown to the user, then wraps that text in the fatal
 * message.
 */
#include "merovast/app/FatalGuard.h"

#include "platform/archive/CException.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/NumberText.h"

#include <stdexcept>

namespace merovast {
namespace {

// Descriptions are cut to 254 characters, as an MFC exception's message buffer of 255 holds them.
constexpr int kMessageChars = 254;

} // namespace

QString DescribeException(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error)
        return QStringLiteral("未知类型");
    try {
        // Rethrown so the catch clauses can sort it by type; the first match wins, hence
        // std::exception comes after the specific types.
        std::rethrow_exception(error);
    } catch (const std::overflow_error& e) {
        return platform::fromAnsi(QByteArray(e.what()));
    } catch (const platform::CException& e) {
        return e.GetErrorMessage().left(kMessageChars);
    } catch (const std::exception& e) {
        return platform::fromAnsi(QByteArray(e.what()));
    } catch (...) {
        return QStringLiteral("未知类型");
    }
}

QString FatalText(const QString& text)
{
    return platform::formatText(u"异常:%s，需要重新启动软件！", text);
}

} // namespace merovast
