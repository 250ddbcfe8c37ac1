/*
 * Drives two modal dialogs from inside their own event loops. A test registers a callback with
 * whenModal first, because the call that shows the dialog blocks until that callback has closed
 * it. The checks then compare the returned code or path, and for the rename dialog also m_strName,
 * with what the callback did.
 */
#include "ModalTestSupport.h"

#include "corestone/UI/dialogs/DlgRename.h"
#include "corestone/UI/dialogs/SelDir.h"

#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::whenModal;

TEST(DlgRename, OkGivesTheTypedNameAsIs)
{
    CDlgRename dlg(QStringLiteral("Old"));
    whenModal<CDlgRename>([](CDlgRename* d) {
        d->findChild<QLineEdit*>()->setText(QStringLiteral(" New name "));
        d->accept();
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(dlg.m_strName, QStringLiteral(" New name "));

    // An empty name is accepted like any other: accept still gives 1, and the empty text replaces
    // "Old".
    CDlgRename empty(QStringLiteral("Old"));
    whenModal<CDlgRename>([](CDlgRename* d) {
        d->findChild<QLineEdit*>()->clear();
        d->accept();
    });
    EXPECT_EQ(empty.DoModal(), 1);
    EXPECT_TRUE(empty.m_strName.isEmpty());
}

TEST(DlgRename, CancelKeepsTheName)
{
    CDlgRename dlg(QStringLiteral("Old"));
    whenModal<CDlgRename>([](CDlgRename* d) {
        d->findChild<QLineEdit*>()->setText(QStringLiteral("New"));
        d->reject();
    });
    // reject gives 2 where accept gives 1, and the typed "New" must not reach m_strName.
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(dlg.m_strName, QStringLiteral("Old"));
}

TEST(SelDir, ChoosesAFolderInsideTheRootOnly)
{
    const QString root = testsupport::makeTempDir(QStringLiteral("seldir"));
    QDir(root).mkpath(QStringLiteral("sub/deeper"));
    const QString deeper = QDir::cleanPath(root + QStringLiteral("/sub/deeper"));

    whenModal<QFileDialog>([root](QFileDialog* d) {
        // Leaving the root is taken back.
        d->setDirectory(QDir::rootPath());
        // The signal is emitted by hand, and the dialog has to be back at the root before this
        // call returns, since the next line looks at once.
        Q_EMIT d->directoryEntered(QDir::rootPath());
        EXPECT_EQ(QDir::cleanPath(d->directory().absolutePath()), QDir::cleanPath(root));
        d->setDirectory(root + QStringLiteral("/sub"));
        d->selectFile(QStringLiteral("deeper"));
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(CSelDir::Singleton().ShowDlg(QStringLiteral("Pick"), root, nullptr), deeper);

    whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_TRUE(CSelDir::Singleton().ShowDlg(QStringLiteral("Pick"), root, nullptr).isEmpty());
}
