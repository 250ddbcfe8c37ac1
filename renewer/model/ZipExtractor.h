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
    // Creates `folder` as needed and extracts every entry; false at the first refusal or failure.
    bool ExtractAll(const QString& folder);
    bool Close();

    QString GetErrorMessage() const { return m_error; }

private:
    struct Entry;
    bool ReadEntry(Entry& entry);
    bool ExtractEntry(const Entry& entry, const QString& folder);

    void* m_zip = nullptr;
    QString m_error;
};
