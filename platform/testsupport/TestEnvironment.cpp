/*
 * Keeps the test process's private folder, small file helpers and the message box handlers. All
 * temporary folders lie below one root that is created on first use. MessageBoxRecorder swaps the
 * handler for its lifetime, and its destructor puts back the failing one.
 */
#include "platform/testsupport/TestEnvironment.h"

#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

QTemporaryDir& rootDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/merovast-test-XXXXXX"));
    return dir;
}

int failOnMessageBox(const platform::MessageBoxRequest& request)
{
    // This failure does not end the test; the default answer lets the code under test carry on.
    ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
    return platform::defaultAnswer(request.type);
}

} // namespace

QString tempRoot()
{
    return rootDir().path();
}

QString makeTempDir(const QString& name)
{
    // Twelve hex digits of a fresh UUID keep folders apart when tests use the same name.
    const QString path = tempRoot() + QStringLiteral("/cases/") + name + u'-'
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(path);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

MessageBoxRecorder::MessageBoxRecorder(int answer)
    : m_answer(answer)
{
    // The handler holds a pointer to this object, so it must not outlive or be moved away from it.
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
        m_texts << request.text;
        return m_answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    platform::setMessageBoxHandler(failOnMessageBox);
}

void installDefaults()
{
    platform::setMessageBoxHandler(failOnMessageBox);
}

} // namespace testsupport
