#pragma once

#include <QDateTime>
#include <QString>

namespace merovast {

// Where the emergency save after a fatal error writes: beside the project, never over it,
// since the model may be half-way through an edit. "<dir>/<name>.紧急保存-<date>-<time>.kqd",
// the name shortened where the whole would be too long for the file system; when that file
// exists already, a number follows the time.
QString EmergencySavePath(const QString& projectPath, const QDateTime& now);

} // namespace merovast
