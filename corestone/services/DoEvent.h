#pragma once

#include "corestone/CorestoneExport.h"

// Runs function(parameter) on a worker thread and returns once it has ended. Meanwhile the
// calling thread keeps handling its events (timers, posted events, painting), but user
// input to its windows (mouse and key presses, shortcuts, wheel, touch, drops) is dropped,
// so no other command can start during the job. An exception thrown by the
// function is rethrown here.
CORESTONE_EXPORT void DoEvent(unsigned int (*function)(void*), void* parameter);
