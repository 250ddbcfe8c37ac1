#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

// Ini files read and written as the Win32 private-profile functions do.
//
// Section and key names compare without regard to case; names and values lose their
// surrounding blanks, and a value wholly enclosed in a pair of matching quotes (" or ')
// loses them when read as a string. Lines starting with ';' are comments. A file is
// UTF-16LE when it starts with the byte order mark FF FE, otherwise CP936; a new file is
// written in CP936 and an existing one keeps its encoding, its line breaks and every line
// the change does not touch, byte for byte. A section, key or value that CP936 cannot hold
// turns a CP936 file into UTF-16LE with the mark, so no character is lost; its other lines
// keep their text and line breaks.
//
// Nothing is cached: every call reads the file. Every change rewrites the file through a
// temporary file in the same folder and a rename, holding an exclusive lock on the file
// meanwhile, so writers in several processes never lose each other's updates and readers
// always see a whole file. When a path does not exist as written it is looked up ignoring
// case.
namespace platform::profile {

// The value of `key` in `section`, or `defaultValue` without its trailing blanks when the
// file, the section or the key is missing.
PLATFORM_EXPORT QString getString(const QString& file, const QString& section, const QString& key,
                                  const QString& defaultValue = {});

// The value read as an integer: an optional sign, then decimal digits or "0x" and hex
// digits, up to the first other character (0 when none). `defaultValue` when the key is
// missing or its value empty.
PLATFORM_EXPORT int getInt(const QString& file, const QString& section, const QString& key, int defaultValue);

// The names of the sections, in file order.
PLATFORM_EXPORT QStringList sectionNames(const QString& file);

// The names of the keys of `section`, in file order; a line without '=' counts as a key.
PLATFORM_EXPORT QStringList keyNames(const QString& file, const QString& section);

// The lines of `section` as "key=value" (or "key" for a line without '='), comments and
// blank lines left out, values as written (quotes kept).
PLATFORM_EXPORT QStringList section(const QString& file, const QString& section);

// Sets key=value in the section, adding the key, the section and the file as needed.
// False when the file cannot be written.
PLATFORM_EXPORT bool writeString(const QString& file, const QString& section, const QString& key,
                                 const QString& value);

// Replaces the keys of the section by `lines` ("key=value" each), adding the section as
// needed.
PLATFORM_EXPORT bool writeSection(const QString& file, const QString& section, const QStringList& lines);

// Removes the key; true also when there was nothing to remove.
PLATFORM_EXPORT bool deleteKey(const QString& file, const QString& section, const QString& key);

// Removes the section with all its lines; true also when there was nothing to remove.
PLATFORM_EXPORT bool deleteSection(const QString& file, const QString& section);

} // namespace platform::profile
