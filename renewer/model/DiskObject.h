#pragma once

#include "renewer/RenewerExport.h"

#include <QString>
#include <QStringList>

// Folder operations of the installation. Copying over the program folder is all or nothing:
// every file it replaces is first moved aside into a rollback folder beside the files, and a
// journal written before each step lets a failure, or the next run after a crash, put the
// folder back as it was.
class RENEWER_EXPORT CDiskObject {
public:
    // Copies every file of `source` and its folders into `target`, each file through a
    // temporary file and a rename. On failure `target` is restored and false is returned.
    bool CopyDirectories(const QString& source, const QString& target);
    bool RemoveDirectories(const QString& folder);

    // The system's message and the paths of the last failure.
    QString GetErrorMessage() const { return m_error; }

    // Completes a copy into `target` that a crash cut off: an unfinished one is rolled back.
    // True when there was one.
    static bool FinishInterruptedCopy(const QString& target);
    static QString RollbackDir(const QString& target);

private:
    bool CopyOneFile(const QString& from, const QString& to);

    QString m_error;
};
