#pragma once

#include "platform/PlatformExport.h"
#include "platform/file/WriteError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// An OLE2 compound file (structured storage), as other programs read and write it.
// The whole file is held in memory while open; every change is written back at once
// (the storage's direct mode), as a new file in the same folder renamed over the old one,
// so a failed write leaves the previous file intact. While open, the file is locked
// against other holders, as the storage's exclusive sharing mode does. Storages below the root are kept
// and written back unchanged; the operations here work on the streams of the root.
class PLATFORM_EXPORT CompoundFile {
public:
    CompoundFile();
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // Opens an existing compound file; false (and `error`) when it is missing, is no
    // compound file, or is open elsewhere.
    bool open(const QString& path, QString* error = nullptr);
    // Makes a new, empty compound file at `path`, replacing what was there.
    bool create(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString path() const;

    QStringList streamNames() const;
    bool hasStream(const QString& name) const;
    // The stream's bytes, or nothing when there is no such stream.
    std::optional<QByteArray> readStream(const QString& name) const;
    // Creates or replaces a stream and writes the file. Names are at most 31 characters
    // and contain none of / \ : !. A failed write keeps the file and the streams as they
    // were, and `error` names the file and the reason, for the user.
    bool writeStream(const QString& name, const QByteArray& bytes, QString* error = nullptr);
    bool removeStream(const QString& name, QString* error = nullptr);
    // Creates or replaces several streams and writes the file once: all or nothing.
    bool writeStreams(const std::vector<std::pair<QString, QByteArray>>& streams, QString* error = nullptr);

    static bool isValidStreamName(const QString& name);

    // Why the last write of the file failed; unset after a write that succeeded.
    const WriteError& lastWriteError() const { return m_writeError; }

private:
    struct Impl;
    bool commit(QString* error);
    std::unique_ptr<Impl> m_impl;
    WriteError m_writeError;
};

} // namespace platform
