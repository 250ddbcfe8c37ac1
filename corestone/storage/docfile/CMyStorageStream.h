#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/archive/CFile.h"

namespace platform {
class CompoundFile;
}

// A file that is either a plain file or a stream of an open compound file. A stream
// opened for reading holds its bytes; one created for writing is written into the
// compound file when it is closed, and dropped when destroyed unclosed.
class CORESTONE_EXPORT CMyStorageStream : public platform::CFile {
public:
    // `storage` is not owned; null means plain-file mode.
    explicit CMyStorageStream(platform::CompoundFile* storage = nullptr);
    ~CMyStorageStream() override;

    // With a storage: modeCreate creates or replaces the stream, otherwise the stream must
    // exist. Without: a plain file with the given flags.
    bool Open(const QString& name, unsigned openFlags, platform::CFileException* error = nullptr) override;
    // Writes a created stream into the compound file; throws CFileException when that fails,
    // with the system's error number and the compound file's message as its detail.
    void Close() override;
    // Drops a created stream unwritten (after a failed write), leaving the compound file as it was.
    void Abort();
    // Throws CInvalidArgException for an empty name, as MFC does for a null one.
    void SetFilePath(const QString& path) override;

private:
    platform::CompoundFile* m_storage;
    bool m_streamOpen = false;
    bool m_writing = false;
};
