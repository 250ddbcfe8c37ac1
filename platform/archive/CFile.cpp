/*
 * Implements the byte streams under an archive in two ways. CFile passes its operations to a
 * QIODevice it owns, a QFile after Open or the QBuffer that CMemFile attaches. CAtomicFile leaves
 * that device unset and sends its writes to a FileReplacer, whose result takes effect at Commit.
 * Open and Commit report failure by returning false and filling an optional exception, while
 * failed reads, writes and seeks throw.
 */
#include "platform/archive/CFile.h"

#include "platform/archive/CException.h"
#include "platform/file/FileReplacer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace platform {
namespace {

// `writing`: the open would make the file when it is missing, so a folder that refuses new
// files is an access refusal, not a missing file.
int causeOf(QFileDevice::FileError error, const QString& path, bool writing)
{
    switch (error) {
    case QFileDevice::NoError:
        return CFileException::none;
    case QFileDevice::OpenError:
        // OpenError does not say what went wrong, so the path is examined afterwards: a missing
        // folder gives badPath, a missing file depends on `writing`, and a path that exists but
        // would not open counts as access denied.
        if (!QFileInfo::exists(path)) {
            const QFileInfo folder(QFileInfo(path).absolutePath());
            if (!folder.isDir())
                return CFileException::badPath;
            return writing && !folder.isWritable() ? CFileException::accessDenied : CFileException::fileNotFound;
        }
        return CFileException::accessDenied;
    case QFileDevice::PermissionsError:
        return CFileException::accessDenied;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::ResourceError:
        return CFileException::hardIO;
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
        return CFileException::badSeek;
    default:
        return CFileException::genericException;
    }
}

} // namespace

CFile::CFile() = default;

CFile::~CFile()
{
    // Close is virtual and would reach only this class's version from a destructor, so the device
    // is closed directly.
    if (m_device)
        m_device->close();
}

bool CFile::Open(const QString& fileName, unsigned openFlags, CFileException* error)
{
    // The earlier file is closed before the new one is tried, so a failed Open leaves the object
    // closed, with m_path already naming the new file.
    Close();
    m_path = fileName;
    auto file = std::make_unique<QFile>(fileName);
    const bool truncate = (openFlags & modeCreate) && !(openFlags & modeNoTruncate);
    QIODevice::OpenMode mode;
    // modeRead is 0 and cannot be tested as a bit; it is what remains when neither writing flag is
    // set. modeReadWrite wins when both are given.
    if (openFlags & modeReadWrite)
        mode = QIODevice::ReadWrite;
    else if (openFlags & modeWrite)
        // Qt truncates a file opened write-only; only modeCreate without modeNoTruncate may.
        mode = truncate ? QIODevice::WriteOnly : QIODevice::ReadWrite;
    else
        mode = QIODevice::ReadOnly;
    if (truncate)
        mode |= QIODevice::Truncate;
    // ReadWrite contains the WriteOnly bit, so this test covers both writing modes. QFile creates
    // a missing file when it opens for writing, so without modeCreate the absence must be caught
    // before open().
    if (!(openFlags & modeCreate) && (mode & QIODevice::WriteOnly) && !file->exists()) {
        if (error)
            *error = CFileException(CFileException::fileNotFound, fileName);
        return false;
    }
    if (!file->open(mode)) {
        const bool creating = (openFlags & modeCreate) && (mode & QIODevice::WriteOnly);
        if (error)
            *error = CFileException(causeOf(file->error(), fileName, creating), fileName, file->errorString());
        return false;
    }
    // The device is handed over only after a successful open, which keeps IsOpen false on every
    // failure path above.
    m_device = std::move(file);
    return true;
}

void CFile::Close()
{
    if (m_device)
        m_device->close();
    m_device.reset();
}

bool CFile::IsOpen() const
{
    return m_device && m_device->isOpen();
}

void CFile::attachDevice(std::unique_ptr<QIODevice> device)
{
    m_device = std::move(device);
}

void CFile::throwError(int cause) const
{
    throw CFileException(cause, m_path, m_device ? m_device->errorString() : QString());
}

std::uint64_t CFile::Read(void* buffer, std::uint64_t count)
{
    if (!IsOpen())
        throwError(CFileException::genericException);
    const qint64 got = m_device->read(static_cast<char*>(buffer), static_cast<qint64>(count));
    // A negative result is an error; zero is the ordinary answer at the end of the input.
    if (got < 0)
        throwError(CFileException::hardIO);
    return static_cast<std::uint64_t>(got);
}

void CFile::Write(const void* buffer, std::uint64_t count)
{
    if (!IsOpen())
        throwError(CFileException::genericException);
    if (count == 0)
        return;
    // A memory file that grows by each write's size copies itself over and over: a project
    // body written to memory (clipboard, favourites) comes in archive-buffer pieces.
    if (auto* memory = qobject_cast<QBuffer*>(m_device.get())) {
        QByteArray& bytes = memory->buffer();
        // With position and capacity both 8192, a write of 4096 needs 12288 and reserves 16384, so
        // the next such write fits without another copy. Reserving changes the capacity only, not
        // the size that GetLength reports.
        const qint64 needed = memory->pos() + static_cast<qint64>(count);
        if (needed > bytes.capacity())
            bytes.reserve(std::max<qint64>(needed, 2 * bytes.capacity()));
    }
    const qint64 put = m_device->write(static_cast<const char*>(buffer), static_cast<qint64>(count));
    if (put != static_cast<qint64>(count))
        throwError(CFileException::diskFull);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from)
{
    if (!IsOpen())
        throwError(CFileException::genericException);
    qint64 base = 0;
    if (from == current)
        base = m_device->pos();
    else if (from == end)
        base = m_device->size();
    // With a size of 100, an offset of -10 from `end` gives 90, and -101 gives -1, which is
    // refused before the device sees it.
    const qint64 target = base + offset;
    if (target < 0 || !m_device->seek(target))
        throwError(CFileException::badSeek);
    return static_cast<std::uint64_t>(target);
}

std::uint64_t CFile::GetPosition() const
{
    return m_device ? static_cast<std::uint64_t>(m_device->pos()) : 0;
}

std::uint64_t CFile::GetLength() const
{
    return m_device ? static_cast<std::uint64_t>(m_device->size()) : 0;
}

void CFile::Flush()
{
    // A QBuffer is not a QFileDevice, so flushing a memory file does nothing.
    if (auto* file = qobject_cast<QFileDevice*>(m_device.get())) {
        if (!file->flush())
            throwError(CFileException::hardIO);
    }
}

CMemFile::CMemFile()
    : CMemFile(QByteArray())
{
}

CMemFile::CMemFile(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    // The data must be set before opening, since QBuffer ignores setData while open. The position
    // starts at 0, so writes replace the given bytes from the front rather than append to them.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    attachDevice(std::move(buffer));
}

CMemFile::~CMemFile() = default;

QByteArray CMemFile::GetData() const
{
    // Close drops the buffer, after which the result is an empty array, so the data must be taken
    // first.
    auto* buffer = qobject_cast<QBuffer*>(device());
    return buffer ? buffer->data() : QByteArray();
}

CAtomicFile::CAtomicFile() = default;

CAtomicFile::~CAtomicFile() = default;

bool CAtomicFile::Open(const QString& fileName, unsigned, CFileException* error)
{
    Close();
    m_path = fileName;
    m_replacer = std::make_unique<FileReplacer>(fileName);
    if (!m_replacer->open()) {
        // The replacer holds the error, so it is read before the reset.
        if (error)
            *error = fileExceptionOf(m_replacer->error(), m_path);
        m_replacer.reset();
        return false;
    }
    return true;
}

void CAtomicFile::Close()
{
    m_replacer.reset();
    m_written = 0;
}

bool CAtomicFile::IsOpen() const
{
    // The base version tests the device, which this class does not attach.
    return m_replacer && m_replacer->isOpen();
}

void CAtomicFile::Write(const void* buffer, std::uint64_t count)
{
    if (!m_replacer)
        throwError(CFileException::genericException);
    if (count == 0)
        return;
    if (!m_replacer->write(static_cast<const char*>(buffer), static_cast<qint64>(count)))
        throw fileExceptionOf(m_replacer->error(), m_path);
    // Counted only after the write succeeded; this total serves as both position and length.
    m_written += count;
}

std::uint64_t CAtomicFile::Read(void*, std::uint64_t)
{
    throwError(CFileException::genericException);
}

std::uint64_t CAtomicFile::Seek(std::int64_t offset, SeekPosition from)
{
    // `current` and `end` mean the same place here. After 100 bytes, offset 100 from `begin` or 0
    // from `end` returns 100, while offset 0 from `begin` throws badSeek.
    const std::int64_t target = offset + (from == begin ? 0 : static_cast<std::int64_t>(m_written));
    if (target != static_cast<std::int64_t>(m_written))
        throwError(CFileException::badSeek);
    return m_written;
}

std::uint64_t CAtomicFile::GetPosition() const
{
    return m_written;
}

std::uint64_t CAtomicFile::GetLength() const
{
    return m_written;
}

// Every write already reached the system; the sync belongs to Commit.
void CAtomicFile::Flush()
{
}

bool CAtomicFile::Commit(CFileException* error)
{
    if (!m_replacer) {
        if (error)
            *error = CFileException(CFileException::genericException, m_path);
        return false;
    }
    const bool ok = m_replacer->commit();
    if (!ok && error)
        *error = fileExceptionOf(m_replacer->error(), m_path);
    // The replacer is dropped on success and on failure alike, so a second Commit without a new
    // Open returns false with genericException.
    m_replacer.reset();
    m_written = 0;
    return ok;
}

} // namespace platform
