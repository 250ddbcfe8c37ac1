#pragma once

#include "renewer/RenewerExport.h"

// The running main program, reached through its window's local socket.
namespace main_program_window {

RENEWER_EXPORT bool IsRunning();
// Asks it to close as a user would; false when it does not run.
RENEWER_EXPORT bool RequestClose();

} // namespace main_program_window
