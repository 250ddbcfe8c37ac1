/*
 * Routes a file object either to the plain CFile code, when no storage was given, or to a memory
 * buffer that stands for one stream of the compound file. Open fills the buffer and attaches it as
 * the device, and Close hands the bytes of a created stream to writeStream. In stream mode the
 * destructor discards them instead, so a writer must call Close itself.
 */
#include "corestone/storage/docfile/CMyStorageStream.h"

#include "platform/archive/CException.h"
#include "platform/compound/CompoundFile.h"
#include "platform/file/WriteError.h"

#include <QBuffer>

CMyStorageStream::CMyStorageStream(platform::CompoundFile* storage)
    : m_storage(storage)
{
}

// A stream still open for writing here was left by an exception: its content is
// incomplete, so it must not replace the stream in the compound file.
CMyStorageStream::~CMyStorageStream()
{
    if (m_storage) {
        Abort();
        return;
    }
    try {
        Close();
    } catch (...) {
    }
}

void CMyStorageStream::SetFilePath(const QString& path)
{
    if (path.isEmpty())
        throw platform::CInvalidArgException(QStringLiteral("empty stream name"));
    CFile::SetFilePath(path);
}

bool CMyStorageStream::Open(const QString& name, unsigned openFlags, platform::CFileException* error)
{
    if (!m_storage)
        return CFile::Open(name, openFlags, error);
    QByteArray bytes;
    const bool create = (openFlags & modeCreate) != 0;
    if (!create) {
        const auto stream = m_storage->readStream(name);
        if (!stream) {
            if (error)
                *error = platform::CFileException(platform::CFileException::fileNotFound, name);
            return false;
        }
        bytes = *stream;
    } else if (!m_storage->isOpen() || !platform::CompoundFile::isValidStreamName(name)) {
        if (error)
            *error = platform::CFileException(platform::CFileException::badPath, name);
        return false;
    }
    // An earlier stream is closed, and written if it was created, only after the checks above: a
    // name that cannot be opened leaves it attached.
    Close();
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    attachDevice(std::move(buffer));
    m_path = name;
    m_streamOpen = true;
    m_writing = create;
    return true;
}

void CMyStorageStream::Abort()
{
    if (!m_storage) {
        CFile::Close();
        return;
    }
    m_streamOpen = false;
    m_writing = false;
    attachDevice(nullptr);
}

void CMyStorageStream::Close()
{
    if (!m_storage) {
        CFile::Close();
        return;
    }
    if (!m_streamOpen)
        return;
    const bool writing = m_writing;
    // The bytes are taken while the buffer is still attached. The flags are cleared before the
    // write, so a second Close after a failed one returns at once instead of writing again.
    const QByteArray bytes = static_cast<QBuffer*>(device())->data();
    m_streamOpen = false;
    m_writing = false;
    attachDevice(nullptr);
    QString message;
    // The system's reason goes with the exception, for a message in the user's words.
    if (writing && !m_storage->writeStream(m_path, bytes, &message))
        throw platform::fileExceptionOf(m_storage->lastWriteError(), m_path, message);
}
