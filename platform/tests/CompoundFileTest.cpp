/*
 * Checks that CompoundFile stores and replaces named streams and keeps both the file and the held
 * streams intact when a write fails. writeSample creates a file from sampleStreams, and the tests
 * read it back, hand it to an independent Python reader or cut it short. writeStream saves by
 * putting a new file in place, so a failed save can leave the earlier one as it was. An open file
 * is locked against other holders, so a test must close it, or let it go out of scope, before
 * another CompoundFile opens the path.
 */
#include "platform/compound/CompoundFile.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <optional>

using platform::CompoundFile;

namespace {

// The bytes run 3, 10, 17 and so on and repeat after 256, so the expected content can be rebuilt
// from its size alone.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
}

// Streams of every size class: empty, in the small-block stream, and in big sectors.
const std::vector<std::pair<QString, QByteArray>>& sampleStreams()
{
    // The explicit length 8 keeps the zero bytes inside db.info; without it the array would end at
    // the first zero, after one byte.
    static const std::vector<std::pair<QString, QByteArray>> streams {
        {QStringLiteral("db.info"), QByteArray("\x01\x00\xff\xfe\xff\x01\x41\x00", 8)},
        {QStringLiteral("表一"), pattern(5000)},
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("big"), pattern(200000)},
    };
    return streams;
}

QString writeSample(const QString& dir)
{
    const QString path = dir + QStringLiteral("/sample.db");
    CompoundFile file;
    QString error;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this function
    // has a path to return.
    EXPECT_TRUE(file.create(path, &error)) << error.toStdString();
    for (const auto& [name, bytes] : sampleStreams())
        EXPECT_TRUE(file.writeStream(name, bytes, &error)) << error.toStdString();
    return path;
}

TEST(CompoundFile, StreamsRoundTripAndReplace)
{
    const QString path = writeSample(testsupport::makeTempDir());
    CompoundFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(file.streamNames().size(), 4);
    for (const auto& [name, bytes] : sampleStreams()) {
        SCOPED_TRACE(name.toStdString());
        const auto read = file.readStream(name);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, bytes);
    }
    EXPECT_FALSE(file.readStream(QStringLiteral("absent")).has_value());

    ASSERT_TRUE(file.writeStream(QStringLiteral("db.info"), QByteArray("new")));
    // Gives up the lock; while file holds the path, the open below would be refused.
    file.close();
    CompoundFile again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.readStream(QStringLiteral("db.info")).value_or(QByteArray()), QByteArray("new"));
    EXPECT_EQ(again.streamNames().size(), 4);
}

TEST(CompoundFile, IndependentReaderSeesTheSameStreams)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import olefile")});
    // Covers a missing interpreter as well as a missing module: the first never starts, the second
    // exits with a nonzero code.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-olefile is not installed";

    const QString path = writeSample(testsupport::makeTempDir());
    // Prints one line per stream with name, size and SHA-1, written as UTF-8 bytes so that the
    // name 表一 does not depend on the locale.
    const QString script = QStringLiteral(
        "import sys, hashlib, olefile\n"
        "assert olefile.isOleFile(sys.argv[1])\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "for entry in sorted(ole.listdir(streams=True, storages=False)):\n"
        "    data = ole.openstream(entry).read()\n"
        "    sys.stdout.buffer.write(('%s %d %s\\n' % ('/'.join(entry), len(data), hashlib.sha1(data).hexdigest())).encode('utf-8'))\n");
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QStringList expected;
    for (const auto& [name, bytes] : sampleStreams()) {
        expected.append(QStringLiteral("%1 %2 %3").arg(name).arg(bytes.size()).arg(
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())));
    }
    // Both lists are sorted by the same QString order, because the order in which the script
    // prints need not match it.
    expected.sort();
    QStringList seen = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    seen.sort();
    EXPECT_EQ(seen, expected);
}

TEST(CompoundFile, DamagedOrMissingFilesDoNotOpen)
{
    const QString dir = testsupport::makeTempDir();
    CompoundFile file;
    QString error;
    EXPECT_FALSE(file.open(dir + QStringLiteral("/missing.db"), &error));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/missing.db")));

    const QString path = writeSample(dir);
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray good = source.readAll();
    const QString damaged = dir + QStringLiteral("/damaged.db");
    // The cuts range from an empty file to one that lacks just its last byte. Opening may succeed
    // for some of them, so the check is on the content of the longest stream.
    for (qsizetype length : {qsizetype(0), qsizetype(100), qsizetype(512), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(length);
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(good.left(length));
        // Closing flushes the bytes to the file before the reader opens the path.
        out.close();
        CompoundFile reader;
        if (reader.open(damaged)) {
            // A truncated file that still opens must not hand out the lost bytes.
            const auto big = reader.readStream(QStringLiteral("big"));
            EXPECT_FALSE(big.has_value() && *big == pattern(200000));
        }
    }
    QFile junk(damaged);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write(pattern(4096));
    junk.close();
    EXPECT_FALSE(file.open(damaged));
}

TEST(CompoundFile, FailedWriteKeepsTheOldContent)
{
    const QString dir = testsupport::makeTempDir();
    const QString sub = dir + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    CompoundFile file;
    ASSERT_TRUE(file.create(sub + QStringLiteral("/x.db")));
    ASSERT_TRUE(file.writeStream(QStringLiteral("a"), QByteArray("1")));
    // With its folder gone the next save has nowhere to go, while the stream held by the object
    // must remain readable.
    ASSERT_TRUE(QDir(sub).removeRecursively());
    QString error;
    EXPECT_FALSE(file.writeStream(QStringLiteral("a"), QByteArray("2"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file.readStream(QStringLiteral("a")).value_or(QByteArray()), QByteArray("1"));
    // A compound file's directory entry has room for 31 UTF-16 units and a terminator, so this
    // name is one too long.
    EXPECT_FALSE(file.writeStream(QString(32, u'x'), QByteArray("too long a name")));
}

// A write of a few kilobytes over an earlier file, on a disk with no room and then on one
// mounted read-only: the file and the streams held stay as they were, and the error names the
// file and the reason.
TEST(CompoundFile, AFullOrReadOnlyDiskKeepsTheEarlierFile)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString path = disk.path() + QStringLiteral("/objects.db");
    CompoundFile file;
    ASSERT_TRUE(file.create(path));
    ASSERT_TRUE(file.writeStream(QStringLiteral("a"), pattern(3000)));
    const QByteArray before = testsupport::readFile(path);

    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(refused.what());
        const QString reason = refused.reason();
        QString error;
        // The new content differs in length from the 3000 bytes held, so the checks below can tell
        // old from new.
        EXPECT_FALSE(file.writeStream(QStringLiteral("a"), pattern(4000), &error));
        EXPECT_EQ(error, testsupport::u("无法保存文件“") + path + testsupport::u("”：") + reason
                             + testsupport::u("。"));
        EXPECT_EQ(file.readStream(QStringLiteral("a")).value_or(QByteArray()), pattern(3000));
        EXPECT_EQ(testsupport::readFile(path), before);
        // The listing also shows that no temporary file stays behind after the refused save.
        EXPECT_EQ(disk.files(), QStringList {QStringLiteral("objects.db")});
    }
}

} // namespace

namespace {

TEST(CompoundFile, OpenFileIsLockedAgainstOtherHolders)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/locked.db");
    CompoundFile holder;
    ASSERT_TRUE(holder.create(path));
    CompoundFile rival;
    QString error;
    EXPECT_FALSE(rival.open(path, &error));
    EXPECT_FALSE(error.isEmpty());
    // create is refused like open, as it would otherwise replace a file that is in use.
    EXPECT_FALSE(rival.create(path));
    // Writing puts a new file in place; the lock moves with it.
    ASSERT_TRUE(holder.writeStream(QStringLiteral("s"), QByteArray("1")));
    EXPECT_FALSE(rival.open(path));
    holder.close();
    ASSERT_TRUE(rival.open(path));
    EXPECT_EQ(rival.readStream(QStringLiteral("s")).value_or(QByteArray()), QByteArray("1"));
}

} // namespace
