/*
 * Runs the application layer's start-up steps behind a single shared facade. Init goes from the
 * facade to the implementation, which picks at most one prompt from the settings file and then
 * passes the symbol table to the grid's in-place editor. Log lines mark each stage, so the last
 * one written shows how far start-up came.
 */
#include "stagehand/startup/apInitAll.h"

#include "corestone/grid/InPlaceEdit.h"
#include "corestone/mylog/WriteLog.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/library/ElementTypeLib.h"
#include "stagehand/dialogs/DlgHelpTip.h"

#include <stdexcept>

namespace {

// A prompt that throws is logged and given up, so start-up goes on without it. The name only
// labels the log lines.
void showTip(int mode, const QString& name)
{
    singleton::LogLine(QStringLiteral("apInitAllImpl::") + name);
    try {
        CDlgHelpTip dialog(mode);
        dialog.DoModal();
    } catch (...) {
        singleton::LogLine(QStringLiteral("apInitAllImpl::") + name + QStringLiteral(" error"));
    }
}

} // namespace

F_apInitAll& F_apInitAll::GetObj()
{
    // Built on the first call, which is also when the implementation is created.
    static F_apInitAll facade;
    return facade;
}

F_apInitAll::F_apInitAll() : m_impl(std::make_unique<apInitAllImpl>())
{
    singleton::LogLine(QStringLiteral("F_apInitAll::F_apInitAll."));
}

// The parameter is not const because the source loses its implementation; calling Init on the
// source afterwards only writes a log line.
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
    singleton::LogLine(QStringLiteral("F_apInitAll::Init."));
    if (m_impl)
        m_impl->Init();
}

void F_apInitAll::Close()
{
    if (m_impl)
        m_impl->Close();
}

apInitAllImpl::apInitAllImpl() { singleton::LogLine(QStringLiteral("apInitAllImpl::apInitAllImpl")); }

void apInitAllImpl::Init()
{
    singleton::LogLine(QStringLiteral("apInitAllImpl::Init"));
    // The prompts read the settings file before the main program writes the running version
    // into it, so each new version prompts once.
    try {
        singleton::CMerovastIni& ini = singleton::CMerovastIni::Singleton();
        // First use is asked first, so a fresh installation gets that prompt alone, even if the
        // version would count as new as well.
        if (ini.IsFirstUse())
            ShowFirstDlgTip();
        else if (ini.IsFirstUseCurVersion())
            ShowFirstVersionDlgTip();
    } catch (...) {
        // A failure to read the settings ends here, and the symbols below are still handed over.
        singleton::LogLine(QStringLiteral("apInitAllImpl::Init error"));
    }
    singleton::LogLine(QStringLiteral("apInitAllImpl::Init 1"));
    const QString symbols = singleton::kxSymbolTbl::Singleton().GetSymbolTbl();
    singleton::LogLine(QStringLiteral("apInitAllImpl::Init 2"));
    UI::grid::CInPlaceEdit::SetSymbolString(symbols);
    singleton::LogLine(QStringLiteral("apInitAllImpl::Init ok"));
}

void apInitAllImpl::ShowFirstDlgTip() { showTip(CDlgHelpTip::MODE_FIRST_USE, QStringLiteral("ShowFirstDlgTip")); }

void apInitAllImpl::ShowFirstVersionDlgTip()
{
    showTip(CDlgHelpTip::MODE_NEW_VERSION, QStringLiteral("ShowFirstVersionDlgTip"));
}
