// The updater's two heavy steps: checking a 50 MB package (MD5 and signature) and installing
// a package of 2,000 files (checking its entries and the journalled copy straight from it over
// the program folder).
#include "renewer/model/DiskObject.h"
#include "renewer/model/PackageFiles.h"
#include "renewer/model/PackageSignature.h"
#include "renewer/model/UpdateInfo.h"
#include "renewer/model/ZipExtractor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <minizip/zip.h>

namespace {

// Times one full check of a package whose digest and signature are right, so that both steps run
// to the end.
void BM_VerifyPackage50MB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.zip"));
    {
        // Opened in a block of its own, so that the file is closed and its data written out before
        // it is signed and hashed below.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // May start uninitialized because the random fill covers it all: 1,048,576 bytes are
        // 262,144 values of 4 bytes.
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < 50; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block);
        }
    }
    const auto keys = package_signature::MakeKeyPair();
    const QByteArray signature = package_signature::SignFile(path, keys.secretKey);
    CUpdateInfo info(QString{});
    info.SetPageDigest(CUpdateInfo::FileMd5(path).toLatin1());
    for (auto _ : state) {
        // The signature is checked only if the digest matches, so a wrong digest would cut the
        // work short; the error below reports that.
        const bool ok = info.CheckDigest(path) && package_signature::VerifyFile(path, signature, keys.publicKey);
        if (!ok)
            state.SkipWithError("the package did not verify");
        benchmark::DoNotOptimize(ok);
    }
    // Counts the package once per iteration, although the digest and the signature are separate
    // passes over it.
    state.SetBytesProcessed(state.iterations() * 50 * (1 << 20));
}
BENCHMARK(BM_VerifyPackage50MB)->Unit(benchmark::kMillisecond);

void BM_Install2000Files(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("package.zip"));
    zipFile zip = zipOpen64(QFile::encodeName(package).constData(), APPEND_STATUS_CREATE);
    for (int i = 0; i < 2000; ++i) {
        // The names are spread over 20 folders: file 45 goes to folder5/file45.txt and holds 1045
        // times the letter t.
        const QByteArray name = "folder" + QByteArray::number(i % 20) + "/file" + QByteArray::number(i) + ".txt";
        const QByteArray bytes(1000 + i, char('a' + i % 26));
        zip_fileinfo info{};
        info.tmz_date = {0, 0, 12, 1, 0, 2012};
        // The upper 16 bits hold the Unix mode, here a regular file with permissions 644.
        info.external_fa = 0100644u << 16;
        // The high byte 3 in the version argument marks the entry as made on Unix, which is what
        // gives the mode above its meaning. The negative window size asks for raw deflate data, as
        // the zip format stores it.
        zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                (3u << 8) | 30, 0, 0);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    // Writes the central directory, without which the package could not be opened below.
    zipClose(zip, nullptr);

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each round, so that an iteration does not find the files of the one
        // before.
        const QString program = dir.filePath(QStringLiteral("program%1").arg(round++));
        // Half the files replace older ones, as in a real update.
        for (int i = 0; i < 2000; i += 2) {
            // Must spell the same paths as the package entries, or nothing would be replaced. The
            // even numbers give 1,000 old files, such as folder4/file44.txt.
            const QString old = program + QStringLiteral("/folder%1/file%2.txt").arg(i % 20).arg(i);
            QDir().mkpath(QFileInfo(old).absolutePath());
            QFile file(old);
            file.open(QIODevice::WriteOnly);
            file.write("old");
        }
        state.ResumeTiming();
        CZipExtractor extractor;
        // The entries are checked before anything is copied; if opening or checking fails, the
        // program folder is left as it was.
        bool ok = extractor.Open(package) && extractor.Check();
        if (ok) {
            CPackageFiles files(extractor, package);
            ok = CDiskObject().CopyDirectories(files, program);
        }
        if (!ok)
            state.SkipWithError("the installation failed");
        state.PauseTiming();
        // Removed while the clock is stopped, so that the installed copies do not pile up on the
        // disk.
        QDir(program).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Install2000Files)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
