#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// The private folder this test process works in (XDG folders and the program folder
// point below it). Removed when the process ends.
QString tempRoot();

// A new empty folder below tempRoot() for one test.
QString makeTempDir(const QString& name = QStringLiteral("case"));

// While alive, message boxes are recorded and answered with `answer` instead of failing
// the running test.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = 1 /* IDOK */);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const QStringList& texts() const { return m_texts; }

private:
    QStringList m_texts;
    int m_answer;
};

} // namespace testsupport
