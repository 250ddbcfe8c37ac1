#include "stagehand/startup/apInitAll.h"

#include "corestone/grid/InPlaceEdit.h"
#include "corestone/mylog/WriteLog.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/library/ElementTypeLib.h"
#include "stagehand/dialogs/DlgHelpTip.h"

#include <stdexcept>

namespace {

// Before the main program has put its log writer in, a line has nowhere to go.
void logLine(const QString& text)
{
    try {
        singleton::GetWriteLog()->Output(text);
    } catch (const std::overflow_error&) {
    }
}

void showTip(int mode, const QString& name)
{
    logLine(QStringLiteral("apInitAllImpl::") + name);
    try {
        CDlgHelpTip dialog(mode);
        dialog.DoModal();
    } catch (...) {
        logLine(QStringLiteral("apInitAllImpl::") + name + QStringLiteral(" error"));
    }
}

} // namespace

F_apInitAll& F_apInitAll::GetObj()
{
    static F_apInitAll facade;
    return facade;
}

F_apInitAll::F_apInitAll() : m_impl(std::make_unique<apInitAllImpl>())
{
    logLine(QStringLiteral("F_apInitAll::F_apInitAll."));
}

F_apInitAll::F_apInitAll(F_apInitAll& other) : m_impl(std::move(other.m_impl)) {}

F_apInitAll& F_apInitAll::operator=(F_apInitAll& other)
{
    if (this != &other)
        m_impl = std::move(other.m_impl);
    return *this;
}

F_apInitAll::~F_apInitAll() = default;

void F_apInitAll::Init()
{
    logLine(QStringLiteral("F_apInitAll::Init."));
    if (m_impl)
        m_impl->Init();
}

void F_apInitAll::Close()
{
    if (m_impl)
        m_impl->Close();
}

apInitAllImpl::apInitAllImpl() { logLine(QStringLiteral("apInitAllImpl::apInitAllImpl")); }

void apInitAllImpl::Init()
{
    logLine(QStringLiteral("apInitAllImpl::Init"));
    // The prompts read the settings file before the main program writes the running version
    // into it, so each new version prompts once.
    try {
        singleton::CMerovastIni& ini = singleton::CMerovastIni::Singleton();
        if (ini.IsFirstUse())
            ShowFirstDlgTip();
        else if (ini.IsFirstUseCurVersion())
            ShowFirstVersionDlgTip();
    } catch (...) {
        logLine(QStringLiteral("apInitAllImpl::Init error"));
    }
    logLine(QStringLiteral("apInitAllImpl::Init 1"));
    const QString symbols = singleton::kxSymbolTbl::Singleton().GetSymbolTbl();
    logLine(QStringLiteral("apInitAllImpl::Init 2"));
    UI::grid::CInPlaceEdit::SetSymbolString(symbols);
    logLine(QStringLiteral("apInitAllImpl::Init ok"));
}

void apInitAllImpl::ShowFirstDlgTip() { showTip(CDlgHelpTip::MODE_FIRST_USE, QStringLiteral("ShowFirstDlgTip")); }

void apInitAllImpl::ShowFirstVersionDlgTip()
{
    showTip(CDlgHelpTip::MODE_NEW_VERSION, QStringLiteral("ShowFirstVersionDlgTip"));
}
