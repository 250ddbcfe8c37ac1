#pragma once

#include <QString>
#include <exception>

namespace merovast {

// The text the fatal report gives for an exception that escaped the event loop: the
// registry's and the standard library's texts (ANSI), the archive and file layer's
// description (at most 254 characters), "未知类型" for anything else.
QString DescribeException(std::exception_ptr error);

// "异常:<text>，需要重新启动软件！"
QString FatalText(const QString& text);

} // namespace merovast
