#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

class QWidget;

// The folder picker: the user chooses a folder inside a root folder and cannot leave it.
class CORESTONE_EXPORT CSelDir {
public:
    static CSelDir& Singleton();

    // The chosen folder, or an empty text when the user cancels. An empty or unknown root
    // lets the user browse from the top of the file system.
    QString ShowDlg(const QString& title, const QString& rootPath, QWidget* owner);

private:
    CSelDir() = default;
    // The root folder as an absolute path, or an empty text when it does not exist.
    QString ParsePidlFromPath(const QString& path) const;
};
