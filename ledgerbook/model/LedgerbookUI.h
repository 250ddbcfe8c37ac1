#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

namespace ELEMENT {
class CElmntCalcPropAry;
}

namespace VL_RESULT {

// What the document model asks of the user. The window side installs its implementation;
// without one, dialogs count as cancelled and messages go to the platform message box.
class LEDGERBOOK_EXPORT ILedgerbookUI {
public:
    virtual ~ILedgerbookUI();
    // The formula dialog for one quantity cell, in direct mode; true when confirmed.
    virtual bool ShowFormuEditDialog(int itemRow, int subRow) = 0;
    // The same in parameter mode, on a common formula (its save text) and its values.
    virtual bool ShowFormuEditDialog(int itemRow, int subRow, const QString& formulaName,
                                     const std::map<QString, QString>& values) = 0;
    virtual void ShowMessage(const QString& text) = 0;

    // The fields of one component parameter as its dialog edits them.
    struct ParamFields {
        QString name;
        QString value;
        QString description;
        QString unit;
    };
    // The dialog of an existing parameter of `params`; the confirmed fields, or nothing when
    // cancelled (also without a window side).
    virtual std::optional<ParamFields> EditParam(const ELEMENT::CElmntCalcPropAry& params, const ParamFields& current);
    // The parameter list dialog; the confirmed collection, or null when cancelled.
    virtual std::shared_ptr<const ELEMENT::CElmntCalcPropAry>
    EditParamList(std::shared_ptr<const ELEMENT::CElmntCalcPropAry> params);
    // The cell dialog of a result row's bound cell, opened on its current formula: the
    // confirmed formula (empty for direct typing), or nothing when cancelled.
    virtual std::optional<QString> EditCellProp(const QString& formula);
    // The element template choice over the names: the chosen name, or an empty text when
    // cancelled.
    virtual QString ChooseElementTemplate(const QStringList& names);
    // The price file dialog ("信息价文件(*.csv)"), opening an existing file or naming one to
    // save, the current file preset: the chosen path, or an empty text when cancelled.
    virtual QString ChoosePriceFile(const QString& current, bool forSaving);

    // The installed object (not owned); null uninstalls.
    static void Install(ILedgerbookUI* ui);
    static ILedgerbookUI& Get();
};

} // namespace VL_RESULT
