/*
 * Shows the drawing's edit dialogs and file chooser modally and carries their results back to the
 * caller. Each edit copies the caller's values into a dialog, runs it, and writes the references
 * back on acceptance alone, so a cancelled dialog returns false with the arguments untouched. The
 * hover tip is separate state: until CreateTip has run, a request to show it does nothing.
 */
#include "plotpad/widgets/GraphWidgetUi.h"

#include "plotpad/dialogs/DialogRunner.h"
#include "plotpad/dialogs/ObjDialogs.h"
#include "plotpad/dialogs/PropPages.h"

#include "corestone/grid/GridTitleTip.h"

#include <QFileDialog>

CGraphWidgetUi::CGraphWidgetUi(QWidget* window) : m_window(window) {}

CGraphWidgetUi::~CGraphWidgetUi() = default;

bool CGraphWidgetUi::EditLineStyle(int& width, UI::COLORREF& colour, int& style)
{
    // A negative width is raised to 0 first; cast to unsigned as it is, -1 would become a huge
    // number.
    CLinePage page(static_cast<unsigned>(std::max(width, 0)), colour, style);
    CPropSheet sheet(page);
    if (plotpad::runDialog(sheet) != QDialog::Accepted)
        return false;
    width = static_cast<int>(page.m_nWidth);
    // "Automatic" is no pen colour: it stands for the drawing's white.
    colour = page.m_crColour == UI::CLR_DEFAULT ? UI::RGB(255, 255, 255) : page.m_crColour;
    style = page.m_nStyle;
    return true;
}

bool CGraphWidgetUi::EditVariable(QString& name, QString& comment)
{
    CVarPage page(name, comment);
    CPropSheet sheet(page);
    if (plotpad::runDialog(sheet) != QDialog::Accepted)
        return false;
    name = page.m_strName;
    comment = page.m_strComment;
    return true;
}

bool CGraphWidgetUi::EditText(QString& text)
{
    CDlgEditText dialog;
    dialog.SetText(text);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return false;
    text = dialog.m_strText;
    return true;
}

bool CGraphWidgetUi::EditValue(double& value)
{
    CDlgEditVal dialog(value);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return false;
    value = dialog.m_dValue;
    return true;
}

void CGraphWidgetUi::CreateTip()
{
    // A second call keeps the tip object already made and just runs its Create again on the same
    // window.
    if (!m_tip)
        m_tip = std::make_unique<CGridTitleTip>();
    m_tip->Create(m_window);
}

void CGraphWidgetUi::ShowTip(const QRect& rect, const QString& text, int xOffset, const UI::LOGFONTW& font)
{
    if (m_tip)
        m_tip->Show(rect, text, xOffset, nullptr, &font);
}

QString CGraphWidgetUi::ChooseFile(const FileChoice& choice)
{
    // MFC's "description|patterns|...||" becomes Qt's "description (patterns);;...".
    const QStringList parts = choice.filter.split(u'|');
    QStringList filters;
    // Parts are taken in pairs: "Plots|*.a;*.b||" splits into "Plots", "*.a;*.b", "" and "", which
    // gives the single filter "Plots (*.a *.b)". The empty pair is skipped, and the bound i + 1
    // drops a description left without patterns.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';

    QFileDialog dialog(m_window);
    dialog.setAcceptMode(choice.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(choice.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(choice.defaultExtension);
    // The Qt option is the negative of the caller's flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.overwritePrompt);
    // A name with an asterisk is a pattern rather than a file, so it is not preselected.
    if (!choice.initialName.isEmpty() && !choice.initialName.contains(u'*'))
        dialog.selectFile(choice.initialName);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}
