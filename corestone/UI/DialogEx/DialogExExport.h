#pragma once

// The dialog base and its command-state recorder are compiled into each library whose dialogs
// need them. Corestone exports them; a library that carries its own copy defines
// DIALOGEX_PRIVATE and keeps it to itself, so it never clashes with corestone's.
#if defined(DIALOGEX_PRIVATE) && !defined(CORESTONE_BUILD)
#define DIALOGEX_EXPORT __attribute__((visibility("hidden")))
#else
#define DIALOGEX_EXPORT __attribute__((visibility("default")))
#endif
