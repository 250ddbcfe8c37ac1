#pragma once

// How the updater finds and closes the running main program: the main window listens on a
// local socket of this name (platform::localSocketPath), and a client that writes
// kMainWindowCloseRequest asks it to close as a user would. While the socket answers, the
// main program runs.
inline constexpr char16_t kMainWindowClass[] = u"686CCCEF-CA87-4cf6-9389-E90157C38CA3";
inline constexpr char kMainWindowCloseRequest[] = "WM_CLOSE\n";
