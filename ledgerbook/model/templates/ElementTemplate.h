#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <QStringList>
#include <memory>

class CElmntStlStct60;

namespace ELEMENT {

class CElmntCalcPropAry;

// The element templates delivered in "Merovast Sys/Template/Element/": ini files naming a
// parametric component's parameters (section "参数", keys C1, C2, ...: name, description,
// value, unit) and the result rows it starts with (section "结果", keys J1, J2, ...: name,
// type, specification, grade, quantity formula, unused, count formula). Read only.
class LEDGERBOOK_EXPORT kxElementTemplate {
public:
    static kxElementTemplate& Singleton();

    // The folder of the templates (followed by "/").
    QString GetTemplateFolder() const;
    QString GetIniFileName(const QString& name) const;
    // The names of the templates (file names without ".ini"), in name order.
    QStringList FindTemplateFiles() const;
    // The template the user chooses, or an empty text when the choice is cancelled.
    QString ShowParamSelDlg() const;
    // A component named after the template with its parameters and rows. A template that
    // cannot be read is reported and gives the component without parameters or rows.
    std::unique_ptr<CElmntStlStct60> CreateObj(const QString& name) const;

    // A name, type, specification or grade field: a quoted literal, or a formula over the
    // parameters written as a binding of the cell ("CRstPropVarStr$formula$value").
    static QString DoVarString2(const QString& text, const CElmntCalcPropAry* params);
    // A quantity or count field: a quoted literal, or the save text of the formula made
    // with the parameters.
    static QString DoVarString(const QString& text, const CElmntCalcPropAry& params);
    // Whether the text is a quoted literal: a leading quote and none between the first and
    // the last character.
    static bool IsAllStr(const QString& text);

private:
    kxElementTemplate() = default;
};

} // namespace ELEMENT
