#pragma once

#include "renewer/RenewerExport.h"
#include "renewer/model/DiskObject.h"
#include "renewer/model/ZipExtractor.h"

#include <QMap>
#include <QSet>

// The files a checked package installs, each read from the package itself when it is copied,
// so nothing reached by name between the check and the copy can stand in for it. The names
// they get in the program folder start as those of the archive.
class RENEWER_EXPORT CPackageFiles : public CCopySource {
public:
    // `zip` has been checked and stays open while the files are copied; `origin` names the
    // package in messages.
    CPackageFiles(CZipExtractor& zip, const QString& origin);

    // Leaves out the file `name` at the top, matched without regard to case.
    void Drop(const QString& name);
    // Installs the file `from` at the top under the name `to`, in place of a file of that
    // name. False when the package has no file `from` there.
    bool Rename(const QString& from, const QString& to);
    // Adds permission bits to the file `relative`, when the package has it.
    void AddPermissions(const QString& relative, unsigned bits);

    QStringList Folders() const override;
    QList<File> Files() const override;
    QString Origin(const QString& relative) const override;
    bool Write(const QString& relative, QIODevice& out, QString& error) override;

private:
    struct Planned {
        CZipExtractor::Item item;
        unsigned mode = 0644;
    };

    CZipExtractor& m_zip;
    QString m_origin;
    QSet<QString> m_folders;
    QMap<QString, Planned> m_files; // by the path in the program folder
};
