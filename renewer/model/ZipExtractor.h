#pragma once

#include "renewer/RenewerExport.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

// A package opened with minizip. Every entry is checked, its bytes read through to their CRC,
// before anything is written: a name leaving the target folder ("..", an absolute name, a
// drive), a symbolic link, a device or a damaged entry refuses the whole package. Files keep
// their stored time and their Unix rwx bits (never set-id); entries below "MyData" are left
// out, the user's data is not the package's.
class RENEWER_EXPORT CZipExtractor {
public:
    // An entry to install.
    struct Item {
        QString name;     // as stored
        QString relative; // checked path below the target folder, "/"-separated
        bool folder = false;
        unsigned permissions = 0; // 0: none stored
        QDateTime time;
        quint64 directoryOffset = 0;
        quint64 index = 0;
    };

    CZipExtractor() = default;
    ~CZipExtractor();
    CZipExtractor(const CZipExtractor&) = delete;
    CZipExtractor& operator=(const CZipExtractor&) = delete;

    bool Open(const QString& archivePath);
    // Reads the archive through a duplicate of `fd`, an open file that stays the caller's.
    bool Open(int fd);
    // Checks every entry; false at the first refusal or damage.
    bool Check();
    // The entries to install once checked, in the archive's order.
    const QList<Item>& Items() const { return m_items; }
    // Writes the bytes of a checked file entry to `out`.
    bool Write(const Item& item, QIODevice& out);
    bool Close();

    QString GetErrorMessage() const { return m_error; }
    // Whether the last failure lies in the archive itself (a refused or damaged entry) rather
    // than in writing the files out.
    bool IsArchiveFault() const { return m_archiveFault; }

private:
    bool ReadEntry(Item& item, bool& skipped);
    // Reads the current entry to its end, handing each block to `out` when given.
    bool ReadCurrent(const QString& name, QIODevice* out);

    void* m_zip = nullptr;
    int m_source = -1;
    QList<Item> m_items;
    QString m_error;
    bool m_archiveFault = false;
};
