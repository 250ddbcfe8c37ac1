/*
 * Writes the window's rectangle and show state as one line of six numbers into the application
 * profile and puts them back. LoadPlacement checks the whole text before it touches the window, so
 * a missing or malformed entry returns false and leaves the window as it was.
 */
#include "corestone/UI/rszdlg/ResizableState.h"

#include "platform/appprofile/AppProfile.h"
#include "platform/text/NumberText.h"

#include <QStringList>
#include <QWidget>

namespace UI::rszdlg {
namespace {

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
const QString kPlacementEntry = QStringLiteral("WindowPlacement");

} // namespace

CResizableState::~CResizableState() = default;

bool CResizableState::SavePlacement(const QString& section, bool rectOnly)
{
    const QWidget* window = GetResizableWnd();
    if (!window)
        return false;
    // A maximized or minimized window is saved with its normal rectangle where Qt knows it, so
    // that it can return to that size later.
    QRect r = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    int show = window->isMaximized() ? SW_SHOWMAXIMIZED : window->isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    if (rectOnly) {
        r = window->geometry();
        show = SW_SHOWNORMAL;
    }
    const int flags = 0;
    const QString value = platform::formatText(u"%d,%d,%d,%d,%d,%d", r.left(), r.top(), r.left() + r.width(),
                                               r.top() + r.height(), show, flags);
    return platform::writeProfileString(section, kPlacementEntry, value);
}

bool CResizableState::LoadPlacement(const QString& section, bool rectOnly)
{
    QWidget* window = GetResizableWnd();
    if (!window)
        return false;
    const QString value = platform::getProfileString(section, kPlacementEntry);
    if (value.isEmpty())
        return false;
    const QStringList parts = value.split(u',');
    if (parts.size() != 6)
        return false;
    int numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // The third and fourth numbers are exclusive edges: left 100 and width 300 are saved as 100
    // and 400, and 400 - 100 gives the width back.
    const QRect r(numbers[0], numbers[1], numbers[2] - numbers[0], numbers[3] - numbers[1]);
    if (r.width() <= 0 || r.height() <= 0)
        return false;
    window->setGeometry(r);
    // The state is added after the rectangle, and the other window state bits are kept.
    if (!rectOnly) {
        if (numbers[4] == SW_SHOWMAXIMIZED)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        else if (numbers[4] == SW_SHOWMINIMIZED)
            window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    return true;
}

} // namespace UI::rszdlg
