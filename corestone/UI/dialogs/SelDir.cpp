/*
 * Runs a folder dialog that can be confined to one root. The root is first made absolute and
 * clean, because the confinement compares path texts. With a usable root, each entered folder and
 * the final choice are checked against it; without one, only the choice's being a folder is
 * checked.
 */
#include "corestone/UI/dialogs/SelDir.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

CSelDir& CSelDir::Singleton()
{
    static CSelDir instance;
    return instance;
}

QString CSelDir::ParsePidlFromPath(const QString& path) const
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // A path to a file or to nothing gives an empty text, which ShowDlg treats as having no root.
    return info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

QString CSelDir::ShowDlg(const QString& title, const QString& rootPath, QWidget* owner)
{
    CResourceHandleGuard guard;
    const QString root = ParsePidlFromPath(rootPath);
    QFileDialog dialog(owner, title, root.isEmpty() ? QDir::rootPath() : root);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The sidebar and the redirection below work on Qt's own dialog, so the platform's one is not
    // used.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!root.isEmpty()) {
        auto inside = [root](const QString& dir) {
            const QString clean = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
            // The added slash keeps out siblings with the same beginning: for the root /data/work,
            // /data/work/a passes and /data/workshop does not.
            return clean == root || clean.startsWith(root + u'/');
        };
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, root, inside](const QString& dir) {
            // Entering a folder outside the root sends the dialog back to the root.
            if (!inside(dir))
                dialog.setDirectory(root);
        });
        dialog.setSidebarUrls({QUrl::fromLocalFile(root)});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QString chosen = dialog.selectedFiles().constFirst();
        // Checked again at the end because a path can also be typed into the name field without
        // entering its folder.
        return inside(chosen) && QFileInfo(chosen).isDir() ? QDir::cleanPath(chosen) : QString();
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    return QFileInfo(chosen).isDir() ? QDir::cleanPath(chosen) : QString();
}
