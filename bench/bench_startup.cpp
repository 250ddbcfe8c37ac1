// Start-up of the main program: from launching the process to its main window's first paint,
// on the offscreen platform, in a private settings and program-data setup (no first-use
// prompt, the updater already run today).
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <time.h>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

QString programPath()
{
    return QStringLiteral(MEROVAST_PROGRAM);
}

// Settings as a second start on the same day leaves them: the version stored, the updater run.
void writeSettings(const QString& config)
{
    QDir().mkpath(config + QStringLiteral("/vorlin"));
    QFile ini(config + QStringLiteral("/vorlin/merovast.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return;
    ini.write("[main]\r\nProdVersion=999.0.0.0\r\nRenewerRunTime=");
    ini.write(QDate::currentDate().toString(QStringLiteral("yyMMdd")).toLatin1());
    ini.write("\r\n");
}

void BM_LaunchToFirstPaint(benchmark::State& state)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QString::fromLatin1(name), folder);
    }
    writeSettings(env.value(QStringLiteral("XDG_CONFIG_HOME")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MEROVAST_QUIT_ON_FIRST_PAINT"), QStringLiteral("1"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        const qint64 launched = monotonicNs();
        process.start(programPath(), {});
        const bool ended = process.waitForFinished(60000);
        const QByteArray output = process.readAllStandardOutput();
        const qsizetype at = output.indexOf("first-paint-ns ");
        if (!ended || process.exitCode() != 0 || at < 0) {
            state.SkipWithError("the program did not start and paint");
            break;
        }
        const qint64 painted = output.mid(at + 15).trimmed().split('\n').first().toLongLong();
        state.SetIterationTime(double(painted - launched) / 1e9);
    }
}
BENCHMARK(BM_LaunchToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
