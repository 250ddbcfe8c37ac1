#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::CFile;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Only modeCreate without modeNoTruncate empties an existing file; the other write modes
// overwrite from the start and keep the rest.
TEST(ArchiveFile, OpenForWritingTruncatesOnlyWithCreate)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + QStringLiteral("/data.bin");
    const struct {
        unsigned flags;
        QByteArray expected;
    } cases[] = {
        {CFile::modeWrite, "XYcdef"},
        {CFile::modeReadWrite, "XYcdef"},
        {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, "XYcdef"},
        {CFile::modeCreate | CFile::modeWrite, "XY"},
    };
    for (const auto& c : cases) {
        writeAll(path, "abcdef");
        CFile file;
        ASSERT_TRUE(file.Open(path, c.flags)) << c.flags;
        file.Write("XY", 2);
        file.Close();
        EXPECT_EQ(readAll(path), c.expected) << c.flags;
    }

    // Without modeCreate a missing file is not made; with modeNoTruncate it is.
    const QString missing = dir + QStringLiteral("/missing.bin");
    CFile file;
    platform::CFileException error;
    EXPECT_FALSE(file.Open(missing, CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, platform::CFileException::fileNotFound);
    EXPECT_FALSE(QFile::exists(missing));
    ASSERT_TRUE(file.Open(missing, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    file.Write("Z", 1);
    file.Close();
    EXPECT_EQ(readAll(missing), QByteArray("Z"));
}

// A new file in a folder that refuses new files is an access refusal, for a plain and for
// an atomic file; a missing file opened for reading stays "file not found". Run by a user
// the folder's permissions bind (root drops to "nobody" in a child).
TEST(ArchiveFile, ANewFileInAReadOnlyFolderIsAnAccessRefusal)
{
    QByteArray dir = QByteArray("/tmp/readonly-XXXXXX");
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ASSERT_EQ(chmod(dir.constData(), 0555), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        const QString path = QString::fromLocal8Bit(dir) + QStringLiteral("/工程.kqd");
        int failures = 0;
        platform::CFileException error;
        CFile plain;
        if (plain.Open(path, CFile::modeCreate | CFile::modeWrite, &error) || error.m_cause != platform::CFileException::accessDenied)
            failures |= 1;
        platform::CAtomicFile atomic;
        error = platform::CFileException();
        if (atomic.Open(path, CFile::modeCreate | CFile::modeWrite, &error) || error.m_cause != platform::CFileException::accessDenied
            || !error.GetErrorMessage().startsWith(QStringLiteral("access denied")))
            failures |= 2;
        error = platform::CFileException();
        if (plain.Open(path, CFile::modeRead, &error) || error.m_cause != platform::CFileException::fileNotFound)
            failures |= 4;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(dir.constData(), 0755);
    rmdir(dir.constData());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: plain file, 2: atomic file, 4: reading, 10: cannot drop root";
}
