#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/LedgerbookUI.h"

#include "traitboard/model/PropInfo.h"

namespace VL_RESULT {

// The library's dialogs behind the interface its model calls: the formula dialog, the
// parameter and parameter list dialogs, the cell dialog, the template choice and the price
// file choices.
class LEDGERBOOK_EXPORT CLedgerbookDlgUI : public ILedgerbookUI {
public:
    bool ShowFormuEditDialog(int itemRow, int subRow) override;
    bool ShowFormuEditDialog(int itemRow, int subRow, const QString& formulaName,
                             const std::map<QString, QString>& values) override;
    void ShowMessage(const QString& text) override;
    std::optional<ParamFields> EditParam(const ELEMENT::CElmntCalcPropAry& params, const ParamFields& current) override;
    std::shared_ptr<const ELEMENT::CElmntCalcPropAry>
    EditParamList(std::shared_ptr<const ELEMENT::CElmntCalcPropAry> params) override;
    std::optional<QString> EditCellProp(const QString& formula) override;
    QString ChooseElementTemplate(const QStringList& names) override;
    QString ChoosePriceFile(const QString& current, bool forSaving) override;
};

// The category row of a component's properties: the category dialog, opened on the row's
// value; the chosen category when confirmed.
class LEDGERBOOK_EXPORT CCategoryChoice : public IPropInfoCallback {
public:
    std::pair<bool, QString> Edit(const QString& currentValue) override;
};

// Puts the dialogs behind the model's interfaces for the rest of the process.
LEDGERBOOK_EXPORT void InstallLedgerbookDialogs();

} // namespace VL_RESULT
