#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QIODevice;

namespace platform {

class CFileException;
class FileReplacer;

// A byte stream an archive works on: a plain file here; memory blocks, files written
// through a temporary and streams of compound files in the derived classes.
class PLATFORM_EXPORT CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile();
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a plain file. On failure returns false and fills `error` when given.
    virtual bool Open(const QString& fileName, unsigned openFlags, CFileException* error = nullptr);
    virtual void Close();
    virtual bool IsOpen() const;

    // Reads up to `count` bytes, fewer only at the end; throws CFileException on a read error.
    virtual std::uint64_t Read(void* buffer, std::uint64_t count);
    // Writes everything or throws CFileException.
    virtual void Write(const void* buffer, std::uint64_t count);
    virtual std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void Flush();

    QString GetFilePath() const { return m_path; }
    virtual void SetFilePath(const QString& path) { m_path = path; }

protected:
    // The device the default operations work on; derived classes hand in their own.
    void attachDevice(std::unique_ptr<QIODevice> device);
    QIODevice* device() const { return m_device.get(); }
    [[noreturn]] void throwError(int cause) const;

    QString m_path;

private:
    std::unique_ptr<QIODevice> m_device;
};

// A file in memory, growing as it is written.
class PLATFORM_EXPORT CMemFile : public CFile {
public:
    CMemFile();
    explicit CMemFile(const QByteArray& bytes);
    ~CMemFile() override;

    // The bytes written so far (the whole block).
    QByteArray GetData() const;
};

// A user file written to a temporary file in the same folder and renamed over the old
// one by Commit, through a FileReplacer; without a successful Commit the old file stays as
// it was. A failed write throws a CFileException carrying the system's error number.
class PLATFORM_EXPORT CAtomicFile : public CFile {
public:
    CAtomicFile();
    ~CAtomicFile() override;

    // Only modeWrite|modeCreate makes sense here; other flags are ignored.
    bool Open(const QString& fileName, unsigned openFlags = modeCreate | modeWrite, CFileException* error = nullptr) override;
    // Closing without Commit discards the new content.
    void Close() override;
    bool IsOpen() const override;
    void Write(const void* buffer, std::uint64_t count) override;
    // The file is written front to back: it cannot be read, and seeking only finds the end.
    std::uint64_t Read(void* buffer, std::uint64_t count) override;
    std::uint64_t Seek(std::int64_t offset, SeekPosition from) override;
    std::uint64_t GetPosition() const override;
    std::uint64_t GetLength() const override;
    void Flush() override;
    // Syncs the written file and renames it over the old one; false (and `error` filled) on
    // failure, the old file then untouched.
    bool Commit(CFileException* error = nullptr);

private:
    std::unique_ptr<FileReplacer> m_replacer;
    std::uint64_t m_written = 0;
};

} // namespace platform
