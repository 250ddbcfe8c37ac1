#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// The checks a forked child makes; what did not hold goes back to the test.
class ChildChecks {
public:
    void expect(bool holds, const QString& what)
    {
        if (!holds)
            m_failures << what;
    }
    void expectEqual(const QByteArray& actual, const QByteArray& expected, const QString& what);
    void expectEqual(const QStringList& actual, const QStringList& expected, const QString& what);
    const QStringList& failures() const { return m_failures; }

private:
    QStringList m_failures;
};

// What a run as an ordinary user found.
struct OrdinaryUserRun {
    bool ran = false;    // false: no ordinary user could be had; `how` says why
    QString how;         // how it ran, for the test's output
    QStringList failures;
};

// Runs `body` in a forked child as a user whom file permissions bind: this process's own user
// when it is not root; else "nobody" (uid and gid 65534, no other groups) after dropping root,
// as the tests run as root in CI. `folder` is a new folder of that user's, outside the test's
// private folder (which that user cannot reach), removed afterwards; the child's XDG folders
// are below it. Message boxes in the child are failures unless `body` records them. A child
// that has not ended after `seconds` is killed and that is a failure. Prints how it ran.
OrdinaryUserRun runAsOrdinaryUser(const std::function<void(const QString& folder, ChildChecks& check)>& body,
                                  int seconds = 60);

} // namespace testsupport
