/*
 * Holds the one pointer through which the document model reaches the user, and the answers given
 * while nothing is installed. Get returns the installed object or a static fallback, which
 * declines both formula dialogs and passes messages to the platform box. The remaining dialogs
 * answer as cancelled in the base class, so an implementation must override only the pure methods.
 */
#include "ledgerbook/model/LedgerbookUI.h"

#include "platform/msgbox/MessageBox.h"

namespace VL_RESULT {
namespace {

class CNoWindowUI : public ILedgerbookUI {
public:
    bool ShowFormuEditDialog(int, int) override { return false; }
    bool ShowFormuEditDialog(int, int, const QString&, const std::map<QString, QString>&) override { return false; }
    void ShowMessage(const QString& text) override { platform::messageBox(text); }
};

// Returned by reference so that Install can assign the pointer itself.
ILedgerbookUI*& installed()
{
    static ILedgerbookUI* ui = nullptr;
    return ui;
}

} // namespace

ILedgerbookUI::~ILedgerbookUI() = default;

std::optional<ILedgerbookUI::ParamFields> ILedgerbookUI::EditParam(const ELEMENT::CElmntCalcPropAry&,
                                                                   const ParamFields&)
{
    return std::nullopt;
}

std::shared_ptr<const ELEMENT::CElmntCalcPropAry>
ILedgerbookUI::EditParamList(std::shared_ptr<const ELEMENT::CElmntCalcPropAry>)
{
    return nullptr;
}

std::optional<QString> ILedgerbookUI::EditCellProp(const QString&)
{
    return std::nullopt;
}

QString ILedgerbookUI::ChooseElementTemplate(const QStringList&)
{
    return QString();
}

QString ILedgerbookUI::ChoosePriceFile(const QString&, bool)
{
    return QString();
}

void ILedgerbookUI::Install(ILedgerbookUI* ui)
{
    installed() = ui;
}

ILedgerbookUI& ILedgerbookUI::Get()
{
    static CNoWindowUI fallback;
    // Tested on each call, so an Install or uninstall takes effect at the next Get.
    return installed() ? *installed() : fallback;
}

} // namespace VL_RESULT
