#pragma once

// The dialog base is compiled into each library whose dialogs need it. Corestone exports it;
// a library that carries its own copy defines DIALOGEX_PRIVATE and keeps it to itself.
#if defined(DIALOGEX_PRIVATE) && !defined(CORESTONE_BUILD)
#define DIALOGEX_EXPORT
#else
#define DIALOGEX_EXPORT __attribute__((visibility("default")))
#endif
