#pragma once

#include "platform/PlatformExport.h"

#include <QString>

namespace platform {

// Where the Windows folders that the data files name live here. Every result is an absolute
// path without a trailing slash.

// The folder of the running executable; MEROVAST_PROGRAM_DIR overrides it.
PLATFORM_EXPORT QString programDir();

// Stands for the common application-data folder: $XDG_CONFIG_HOME (~/.config).
PLATFORM_EXPORT QString commonAppDataDir();

// Stands for "C:\Temp": $XDG_STATE_HOME (~/.local/state). Logs go below it.
PLATFORM_EXPORT QString tempRoot();

// Stands for "c:\VorlinDownloads": $XDG_CACHE_HOME/VorlinDownloads (~/.cache).
PLATFORM_EXPORT QString downloadsDir();

// The path of a local socket or lock file named `name`, in the user's private runtime folder
// ($XDG_RUNTIME_DIR, else Qt's per-user fallback), never in a folder other users share.
PLATFORM_EXPORT QString localSocketPath(const QString& name);

// File names are case-insensitive, as on Windows: when `path` does not exist as
// written, each missing component is looked up ignoring case, in the folder the system
// reaches (".." is left to the system, never tidied away as text). Returns the existing
// path, or `path` unchanged when nothing matches.
PLATFORM_EXPORT QString resolveFileName(const QString& path);

// Makes `folder` and those above it that are missing: 0, or the error number of the first
// that could not be made (a read-only disk, a folder that refuses new entries).
PLATFORM_EXPORT int makeFolders(const QString& folder);

} // namespace platform
