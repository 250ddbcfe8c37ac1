/*
 * Runs a test body in a forked child that is not root, so that file permissions apply to it. The
 * parent makes a folder, gives it to uid 65534 if it is root itself, and forks; the child drops
 * root, runs the body and sends its failures back through a pipe. The parent collects them until
 * the child ends or the time is up, then removes the folder. If ran is false, how tells why the
 * body could not be run.
 */
#include "platform/testsupport/OrdinaryUser.h"

#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotDropRoot = 10;
// Joins the failures in the pipe and splits them again in the parent, so a failure text must not
// contain it.
constexpr QChar kSeparator(0x1E);

// Up to 80 bytes are shown as text; 81 bytes become "81 bytes".
QString shown(const QByteArray& bytes)
{
    return bytes.size() > 80 ? QStringLiteral("%1 bytes").arg(bytes.size()) : QString::fromUtf8(bytes);
}

void writeAll(int fd, const QByteArray& bytes)
{
    // A pipe may take only part of the data, so the rest is offered again. An interrupted write
    // counts as zero bytes and is repeated.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put <= 0 && errno != EINTR)
            return;
        done += std::max<ssize_t>(put, 0);
    }
}

} // namespace

void ChildChecks::expectEqual(const QByteArray& actual, const QByteArray& expected, const QString& what)
{
    expect(actual == expected, QStringLiteral("%1: \"%2\", expected \"%3\"").arg(what, shown(actual), shown(expected)));
}

void ChildChecks::expectEqual(const QStringList& actual, const QStringList& expected, const QString& what)
{
    expect(actual == expected,
           QStringLiteral("%1: [%2], expected [%3]").arg(what, actual.join(u" | "), expected.join(u" | ")));
}

// The body works on the child's copy of memory: variables it changes stay unchanged in the caller,
// and only failures recorded in check come back.
OrdinaryUserRun runAsOrdinaryUser(const std::function<void(const QString& folder, ChildChecks& check)>& body,
                                  int seconds)
{
    OrdinaryUserRun run;
    const bool root = ::geteuid() == 0;
    QByteArray folder("/tmp/merovast-user-XXXXXX");
    if (!::mkdtemp(folder.data())) {
        run.how = QStringLiteral("no folder for an ordinary user could be made in /tmp");
        return run;
    }
    // mkdtemp makes the folder accessible to its owner only, so uid 65534 could not enter it
    // without this.
    if (root && ::chown(folder.constData(), kNobody, kNobody) != 0) {
        run.how = QStringLiteral("the folder could not be given to uid 65534");
        QDir(QFile::decodeName(folder)).removeRecursively();
        return run;
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        run.how = QStringLiteral("no pipe to the child");
        return run;
    }
    // Empties the output buffers first; otherwise the child would inherit their text and could
    // print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Groups go first, because after setuid the process may no longer change them. The last
        // call must fail: if it succeeds, root can be regained.
        if (root
            && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::setuid(0) == 0))
            ::_exit(kCannotDropRoot);
        const QString home = QFile::decodeName(folder);
        // The inherited locations may belong to another user, so settings, state, caches and data
        // go into the new folder.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            const QString path = home + QStringLiteral("/.xdg/") + QString::fromLatin1(variable);
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
        ChildChecks checks;
        // A message box becomes a failure and gets its default answer, so the body goes on without
        // waiting for a user.
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            checks.expect(false, QStringLiteral("unexpected message box: ") + request.text);
            return platform::defaultAnswer(request.type);
        });
        body(QFile::decodeName(folder), checks);
        writeAll(channel[1], checks.failures().join(kSeparator).toUtf8());
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    bool ended = false;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Reads while waiting: a child with more to report than the pipe holds would block in its
    // write and never end. The 100 ms poll lets the deadline be checked even when nothing arrives.
    while (child > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{channel[0], POLLIN, 0};
        if (::poll(&wait, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
            if (got > 0)
                report.append(buffer, got);
        }
        if (::waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
    }
    if (child > 0 && !ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    // Fetches what was still in the pipe when the child ended.
    for (char buffer[4096];;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        report.append(buffer, got);
    }
    ::close(channel[0]);
    QDir(QFile::decodeName(folder)).removeRecursively();

    // Checked only now, so that the pipe and folder are cleaned up after a failed fork too.
    if (child < 0) {
        run.how = QStringLiteral("fork failed");
        return run;
    }
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot) {
        run.how = QStringLiteral("running as root, and root could not be dropped to uid 65534 in a forked child");
        return run;
    }
    run.ran = true;
    run.how = root ? QStringLiteral("as uid 65534 (nobody), dropped from root in a forked child")
                   : QStringLiteral("as this process's own user (uid %1) in a forked child").arg(::geteuid());
    std::printf("[ ordinary user ] ran %s\n", run.how.toUtf8().constData());
    std::fflush(stdout);
    // Splitting an empty report would give one empty failure.
    if (!report.isEmpty())
        run.failures = QString::fromUtf8(report).split(kSeparator);
    // Comes before the signal check, or a timeout would be reported as the SIGKILL sent above.
    if (!ended)
        run.failures << QStringLiteral("the child had not ended after %1 s").arg(seconds);
    else if (WIFSIGNALED(status))
        run.failures << QStringLiteral("the child ended by signal %1").arg(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        run.failures << QStringLiteral("the child ended with status %1").arg(WEXITSTATUS(status));
    return run;
}

} // namespace testsupport
