#pragma once

#include <QByteArray>
#include <QString>

namespace fuzzsupport {

// A private folder for the run's files, made once.
QString workFolder();
// Writes `bytes` to `name` in the work folder and returns the path.
QString writeInput(const QString& name, const QByteArray& bytes);
bool writeFile(const QString& path, const QByteArray& bytes);
// Message boxes answer with their default button at once (their texts go to stderr when
// FUZZ_SHOW_MESSAGES is set); installed once, by the first call.
void answerMessageBoxes();

} // namespace fuzzsupport
