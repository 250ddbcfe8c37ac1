#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Button sets, icons and answers keep their Win32 values: callers compare and combine them as on Windows.
enum MessageBoxType : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum MessageBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Every message box of the program goes through here. Without a handler it shows a
// modal box when a GUI application runs, otherwise it writes the text to stderr and
// answers with the default button.
PLATFORM_EXPORT int messageBox(const QString& text, const QString& caption = {}, unsigned type = MB_OK,
                               QWidget* parent = nullptr);

// Replaces the handler (tests record texts and answer); returns the previous one.
PLATFORM_EXPORT MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// The answer of the button that is the default for `type` (first, second or third).
PLATFORM_EXPORT int defaultAnswer(unsigned type);

} // namespace platform
