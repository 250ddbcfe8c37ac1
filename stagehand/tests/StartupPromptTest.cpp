/*
 * Checks which startup prompt a given settings file brings up, what its buttons open, and that the
 * special characters reach the grid editor even when the prompt fails. The fixture uses a
 * temporary program folder, puts its own objects into three registry slots and replaces the
 * dialog's modal run by a function that notes mode and text and clicks a button, so nothing waits
 * for a user. Its tests store a version or leave the settings out, run Init and read the
 * recorders. Hooks and slots are process-wide, which is why the destructor empties them.
 */
#include "corestone/grid/InPlaceEdit.h"
#include "corestone/mylog/WriteLog.h"
#include "corestone/services/ProdVersion.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "formwell/tests/FormwellTestSupport.h"
#include "ironcat/library/ElementTypeLib.h"
#include "platform/testsupport/TestEnvironment.h"
#include "stagehand/dialogs/DlgHelpTip.h"
#include "stagehand/startup/apInitAll.h"
#include "stagehand/ui/IHelpInvoker.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Counts the calls, so a test can tell one opening of the help from none or from two.
class CountingHelp : public IHelpInvoker {
public:
    void ShowHelp() override { ++shown; }
    int shown = 0;
};

// A program folder with its special characters, the registry's log, version and help slots,
// and the prompt and the notes opener replaced by recorders.
class StartupPrompt : public ::testing::Test {
protected:
    // The old folder is read in the initializer, before the body overwrites the variable; the
    // destructor writes it back.
    StartupPrompt() : m_previousDir(qgetenv("MEROVAST_PROGRAM_DIR"))
    {
        m_programDir = testsupport::makeTempDir(u"program"_s);
        qputenv("MEROVAST_PROGRAM_DIR", m_programDir.toUtf8());
        QDir(m_programDir).mkpath(u"Merovast Sys"_s);
        QDir(m_programDir).mkpath(u"MyData"_s);
        const QString symbols = u"Φ×²"_s;
        // FF FE is the byte order mark of little-endian UTF-16. utf16() gives units in the
        // machine's own order, so the file matches its mark on a little-endian machine. Three
        // characters make 6 bytes, 8 with the mark.
        testsupport::writeFile(m_programDir + u"/Merovast Sys/字符表.txt"_s,
            QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(symbols.utf16()), symbols.size() * 2));
        // The table is shared by the whole process, so it is reset once the new file is in place,
        // and again in the destructor.
        singleton::kxSymbolTbl::Singleton().Reset();
        // The cast stores the address of the interface part, which is what a reader needs who
        // casts the slot's pointer back to that interface.
        vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&log));
        vlSingleton::Singleton().Set(vlSingleton::TYPE_PROD_VERSION, &running);
        vlSingleton::Singleton().Set(vlSingleton::TYPE_HELP, static_cast<IHelpInvoker*>(&help));
        removeSettings();
        // Reads answer at each run, so a test can change it after the fixture is built. click()
        // runs the button's handlers before it returns, so result() is read after they have acted.
        CDlgHelpTip::SetModalRunner([this](CDlgHelpTip& dialog) {
            shownModes.push_back(dialog.GetMode());
            shownTexts << dialog.GetTipText();
            if (answer == QDialog::Accepted)
                dialog.OkButton()->click();
            else
                dialog.CancelButton()->click();
            return dialog.result();
        });
        CDlgHelpTip::SetFileOpener([this](const QString& path) { opened << path; });
    }
    ~StartupPrompt() override
    {
        // Runner and opener capture this fixture and must not stay behind once it is destroyed.
        CDlgHelpTip::SetModalRunner({});
        CDlgHelpTip::SetFileOpener({});
        vlSingleton::Singleton().Set(vlSingleton::TYPE_HELP, nullptr);
        vlSingleton::Singleton().Set(vlSingleton::TYPE_PROD_VERSION, nullptr);
        vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, nullptr);
        removeSettings();
        qputenv("MEROVAST_PROGRAM_DIR", m_previousDir);
        singleton::kxSymbolTbl::Singleton().Reset();
    }

    static void removeSettings()
    {
        // Compares the names without regard to case, so a Merovast.INI goes too where the file
        // system tells the two apart. Other files in the folder stay.
        const QString path = singleton::CMerovastIni::Singleton().GetPath();
        const QDir dir = QFileInfo(path).absoluteDir();
        for (const QString& name : dir.entryList(QDir::Files))
            if (name.compare(u"merovast.ini"_s, Qt::CaseInsensitive) == 0)
                QFile::remove(dir.filePath(name));
    }

    formwelltest::RecordingLog log;
    // The version the stored ones are measured against in the tests below.
    misc::CProdVersion running{u"3.0.13.0"_s};
    CountingHelp help;
    int answer = QDialog::Accepted;
    std::vector<int> shownModes;
    QStringList shownTexts;
    QStringList opened;

private:
    QByteArray m_previousDir;
    QString m_programDir;
};

TEST_F(StartupPrompt, TheSettingsDecideWhichPromptIfAnyIsShown)
{
    struct Case {
        const char* name;
        bool settingsExist;
        QString stored;
        std::vector<int> modes;
    };
    const Case cases[] = {
        // Without a settings file the first-use prompt wins, although the version differs.
        {"first use", false, QString(), {CDlgHelpTip::MODE_FIRST_USE}},
        {"new version", true, u"3.0.12.0"_s, {CDlgHelpTip::MODE_NEW_VERSION}},
        {"same version", true, u"3.0.13.0"_s, {}},
        {"older program", true, u"3.1.0.0"_s, {}},
    };
    for (const Case& c : cases) {
        // Every round starts without settings, so nothing stored in the round before decides this
        // one.
        removeSettings();
        if (c.settingsExist)
            singleton::CMerovastIni::Singleton().WriteProdVersion(c.stored);
        shownModes.clear();
        // Cancel is clicked in every round, which is why help and notes must still be untouched
        // after the loop.
        answer = QDialog::Rejected;
        F_apInitAll::GetObj().Init();
        EXPECT_EQ(shownModes, c.modes) << c.name;
    }
    EXPECT_EQ(help.shown, 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(StartupPrompt, InitHandsTheSpecialCharactersToTheGridEditor)
{
    // Equal to the running version, so no prompt comes up in this test.
    singleton::CMerovastIni::Singleton().WriteProdVersion(u"3.0.13.0"_s);
    // A value that differs from the file's characters shows that Init really replaced it.
    UI::grid::CInPlaceEdit::SetSymbolString(u"stale"_s);
    log.lines.clear();
    F_apInitAll::GetObj().Init();
    EXPECT_EQ(UI::grid::CInPlaceEdit::GetSymbolString(), u"Φ×²"_s);
    EXPECT_TRUE(log.lines.contains(u"F_apInitAll::Init."_s));
    EXPECT_EQ(log.lines.last(), u"apInitAllImpl::Init ok"_s);
}

TEST_F(StartupPrompt, OkOpensTheTargetOfTheModeAndCancelNothing)
{
    answer = QDialog::Accepted;
    F_apInitAll::GetObj().Init(); // no settings file: first use
    EXPECT_EQ(help.shown, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(shownTexts.first().startsWith(u"您是第一次使用本软件"_s));

    singleton::CMerovastIni::Singleton().WriteProdVersion(u"2.0.0.0"_s);
    F_apInitAll::GetObj().Init();
    EXPECT_EQ(help.shown, 1);
    EXPECT_EQ(opened, QStringList{CDlgHelpTip::GetUpgradeNotesPath()});
    EXPECT_TRUE(CDlgHelpTip::GetUpgradeNotesPath().endsWith(u"/最新版本说明.txt"_s));
    EXPECT_TRUE(shownTexts.last().startsWith(u"您是第一次使用新版软件"_s));
}

TEST_F(StartupPrompt, AFailingPromptIsLoggedAndTheSymbolsStillGoToTheEditor)
{
    // The fixture left no settings, so Init reaches the prompt and this runner throws. The
    // exception must end inside Init, or the symbols would never be handed over.
    CDlgHelpTip::SetModalRunner([](CDlgHelpTip&) -> int { throw std::runtime_error("no display"); });
    UI::grid::CInPlaceEdit::SetSymbolString(u"stale"_s);
    F_apInitAll::GetObj().Init();
    EXPECT_TRUE(log.lines.contains(u"apInitAllImpl::ShowFirstDlgTip error"_s));
    EXPECT_EQ(UI::grid::CInPlaceEdit::GetSymbolString(), u"Φ×²"_s);
}

TEST(HelpTipDialog, ShowsTheTextOfItsModeOnly)
{
    // A mode the dialog has no text for is accepted and leaves the tip empty.
    CDlgHelpTip other(7);
    EXPECT_TRUE(other.GetTipText().isEmpty());
    CDlgHelpTip first(CDlgHelpTip::MODE_FIRST_USE);
    EXPECT_EQ(first.windowTitle(), u"帮助提示"_s);
    EXPECT_EQ(first.OkButton()->text(), u"好的，我想看看"_s);
    EXPECT_EQ(first.CancelButton()->text(), u"不必了，以后再看"_s);
    EXPECT_TRUE(first.findChild<QPlainTextEdit*>()->isReadOnly());
}

} // namespace
