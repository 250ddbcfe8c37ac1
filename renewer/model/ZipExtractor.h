#pragma once

#include "renewer/RenewerExport.h"

#include <QString>

// A package opened with minizip. Every entry is checked before anything is written: a name
// leaving the target folder ("..", an absolute name, a drive), a symbolic link or a device
// refuses the whole package. Files keep their stored time and their Unix rwx bits (never
// set-id); entries below "MyData" are left out, the user's data is not the package's.
class RENEWER_EXPORT CZipExtractor {
public:
    CZipExtractor() = default;
    ~CZipExtractor();
    CZipExtractor(const CZipExtractor&) = delete;
    CZipExtractor& operator=(const CZipExtractor&) = delete;

    bool Open(const QString& archivePath);
    // Reads the archive through a duplicate of `fd`, an open file that stays the caller's.
    bool Open(int fd);
    // Creates `folder` as needed and extracts every entry; false at the first refusal or failure.
    bool ExtractAll(const QString& folder);
    bool Close();

    QString GetErrorMessage() const { return m_error; }
    // Whether the last failure lies in the archive itself (a refused or damaged entry) rather
    // than in writing the files out.
    bool IsArchiveFault() const { return m_archiveFault; }

private:
    struct Entry;
    bool ReadEntry(Entry& entry);
    bool ExtractEntry(const Entry& entry, const QString& folder);

    void* m_zip = nullptr;
    int m_source = -1;
    QString m_error;
    bool m_archiveFault = false;
};
