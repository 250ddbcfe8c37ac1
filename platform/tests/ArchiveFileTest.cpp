#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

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
