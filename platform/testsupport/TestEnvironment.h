#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// A text from a UTF-8 literal (the sources are UTF-8; QString's own conversions from char
// are switched off).
inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The private folder this test process works in (XDG folders and the program folder
// point below it). Removed when the process ends.
QString tempRoot();

// A new empty folder below tempRoot() for one test.
QString makeTempDir(const QString& name = QStringLiteral("case"));

// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Replaces a file's content; false when it cannot be written whole.
bool writeFile(const QString& path, const QByteArray& bytes);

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
