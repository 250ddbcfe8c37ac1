#pragma once

#include "renewer/RenewerExport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// What CDiskObject::CopyDirectories puts into a folder: folders and files by their path below
// it ("/"-separated), each file's bytes written when it is copied.
class RENEWER_EXPORT CCopySource {
public:
    struct File {
        QString relative;
        unsigned mode = 0644;
        QDateTime modified; // invalid: the time of the copy
    };

    virtual ~CCopySource() = default;
    virtual QStringList Folders() const = 0;
    virtual QList<File> Files() const = 0;
    // Where a file comes from, for messages.
    virtual QString Origin(const QString& relative) const = 0;
    // Writes the bytes of `relative` to `out`; on failure `error` says why.
    virtual bool Write(const QString& relative, QIODevice& out, QString& error) = 0;
};

// Folder operations of the installation. Copying over the program folder is all or nothing:
// every file it replaces is first moved aside into a rollback folder beside the files, and a
// journal written before each step lets a failure, or the next run after a crash, put the
// folder back as it was.
class RENEWER_EXPORT CDiskObject {
public:
    // Copies every folder and file of `source` into `target`, each file through a temporary
    // file and a rename. On failure `target` is restored and false is returned.
    bool CopyDirectories(CCopySource& source, const QString& target);

    // The system's message and the paths of the last failure.
    QString GetErrorMessage() const { return m_error; }

    // Completes a copy into `target` that a crash cut off: an unfinished one is rolled back.
    // True when there was one.
    static bool FinishInterruptedCopy(const QString& target);
    static QString RollbackDir(const QString& target);

private:
    bool CopyOneFile(CCopySource& source, const CCopySource::File& file, const QString& to);

    QString m_error;
};
