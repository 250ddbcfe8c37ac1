// Runs a fuzz target's entry point over files, without libFuzzer: the CI smoke run over the
// seed corpus, and replaying a finding in a debugger. Arguments are files or folders (every
// file in them, in name order); arguments starting with '-' are libFuzzer options and are
// ignored. `--write-seeds <folder>` asks the target to write its seed files there instead.
#include "FuzzSeeds.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int runFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(folder);
        return fuzzseeds::writeSeeds(folder) ? 0 : 1;
    }
    int files = 0, failures = 0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        const QString path = QString::fromLocal8Bit(argv[i]);
        QStringList paths;
        if (QFileInfo(path).isDir()) {
            for (const QString& name : QDir(path).entryList(QDir::Files, QDir::Name))
                paths << path + u'/' + name;
        } else {
            paths << path;
        }
        for (const QString& p : paths) {
            failures += runFile(p);
            ++files;
        }
    }
    std::printf("%d files run, %d unreadable\n", files, failures);
    return files > 0 && failures == 0 ? 0 : 1;
}
