/*
 * Asks for the path of a price file to open or save, and returns an empty string when the user
 * cancels.
 */
#include "ledgerbook/window/PriceFileDlg.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace prices {

QString ChoosePriceFileDlg(const QString& current, bool forSaving, QWidget* parent)
{
    // Answering no to the replace question starts another round with a fresh dialog, preset from
    // current again and not from the path just refused.
    for (;;) {
        QFileDialog dialog(parent, forSaving ? u"另存为"_s : u"打开"_s);
        // Qt's own dialog, so that it runs like every other dialog of the program; the
        // question before replacing a file is ours for the same reason.
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilter(u"信息价文件(*.csv)"_s);
        dialog.setDefaultSuffix(u"csv"_s);
        dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QFileInfo preset(current);
        // A missing directory is skipped and the dialog keeps its own starting place; the file
        // name is preset either way.
        if (preset.dir().exists())
            dialog.setDirectory(preset.dir());
        dialog.selectFile(preset.fileName());
        if (plotpad::runDialog(dialog) != QDialog::Accepted)
            return QString();
        // value(0) gives an empty string for an empty list, where indexing would be out of range.
        const QString path = dialog.selectedFiles().value(0);
        if (path.isEmpty())
            return QString();
        // Opening needs no question, nor does saving to a path that does not exist yet.
        if (!forSaving || !QFileInfo::exists(path))
            return path;
        const QString question =
            platform::formatText(u"%s 已存在。\n要替换它吗？", QDir::toNativeSeparators(path));
        if (platform::messageBox(question, u"确认另存为"_s, platform::MB_YESNO | platform::MB_ICONWARNING, parent) ==
            platform::IDYES)
            return path;
    }
}

} // namespace prices
