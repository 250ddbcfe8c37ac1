/*
 * Shows a small dialog that offers the help on first use, or the upgrade notes after a version
 * change. The mode given to the constructor picks the text and later decides what OnOK opens. Two
 * process-wide hooks can stand in for the modal loop and for opening the notes file; while they
 * are empty, Qt does both.
 */
#include "stagehand/dialogs/DlgHelpTip.h"

#include "formwell/model/vlSingleton.h"
#include "platform/folders/AppFolders.h"
#include "stagehand/ui/IHelpInvoker.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

CDlgHelpTip::FileOpener& fileOpener()
{
    static CDlgHelpTip::FileOpener opener;
    return opener;
}

CDlgHelpTip::ModalRunner& modalRunner()
{
    static CDlgHelpTip::ModalRunner runner;
    return runner;
}

// An unknown mode gives an empty text, and OnOK then just closes the dialog.
QString tipOfMode(int mode)
{
    switch (mode) {
    case CDlgHelpTip::MODE_FIRST_USE:
        return QStringLiteral("您是第一次使用本软件，强烈建议您看一下软件的帮助。当然，未来您也可以通过选择主菜单“帮助”->“帮助主题”调出帮助文件。");
    case CDlgHelpTip::MODE_NEW_VERSION:
        return QStringLiteral("您是第一次使用新版软件，建议您看一下软件的升级说明。当然，您未来也可以通过选择主菜单“帮助”->“升级说明”来查看。");
    default:
        return {};
    }
}

} // namespace

CDlgHelpTip::CDlgHelpTip(int mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setWindowTitle(QStringLiteral("帮助提示"));
    // The dialog is the parent of its widgets, so Qt deletes them along with it.
    m_tip = new QPlainTextEdit(this);
    m_tip->setObjectName(QStringLiteral("tip"));
    m_tip->setReadOnly(true);
    m_tip->setPlainText(tipOfMode(mode));

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("好的，我想看看"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("不必了，以后再看"), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CDlgHelpTip::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgHelpTip::OnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tip);
    layout->addWidget(buttons);
    resize(380, 180);
}

QString CDlgHelpTip::GetTipText() const { return m_tip->toPlainText(); }

int CDlgHelpTip::DoModal()
{
    // A runner gets the finished dialog, and its return value takes the place of the one from
    // exec.
    if (modalRunner())
        return modalRunner()(*this);
    return exec();
}

QString CDlgHelpTip::GetUpgradeNotesPath()
{
    return platform::programDir() + QStringLiteral("/最新版本说明.txt");
}

CDlgHelpTip::FileOpener CDlgHelpTip::SetFileOpener(FileOpener opener)
{
    // The old hook is handed back so that a caller can put it in place again afterwards.
    FileOpener previous = std::move(fileOpener());
    fileOpener() = std::move(opener);
    return previous;
}

CDlgHelpTip::ModalRunner CDlgHelpTip::SetModalRunner(ModalRunner runner)
{
    ModalRunner previous = std::move(modalRunner());
    modalRunner() = std::move(runner);
    return previous;
}

void CDlgHelpTip::OnOK()
{
    // The dialog is closed with its result set before anything is opened, so it does not stay in
    // front of the help or the notes.
    done(Accepted);
    if (m_mode == MODE_FIRST_USE) {
        // Without the main program's help opener there is no help to open.
        try {
            // The cast is unchecked: whatever is registered under TYPE_HELP has to be an
            // IHelpInvoker.
            static_cast<IHelpInvoker*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_HELP))->ShowHelp();
        } catch (const std::overflow_error&) {
        }
    } else if (m_mode == MODE_NEW_VERSION) {
        // The path has non-ASCII characters, and fromLocalFile turns it into a proper file URL for
        // the desktop's default program.
        const QString path = GetUpgradeNotesPath();
        if (fileOpener())
            fileOpener()(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

void CDlgHelpTip::OnCancel() { done(Rejected); }
