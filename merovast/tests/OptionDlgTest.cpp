/*
 * Drives the option dialog's check box with clicks and checks after each one that the option held
 * in memory and the text in the ini file agree, starting once from on and once from off.
 */
#include "corestone/services/VorlinComAppDataDir.h"
#include "ledgerbook/reports/ShowOtherRow.h"
#include "merovast/reportout/dialogs/DlgOption.h"
#include "platform/profile/PrivateProfile.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace optiondlgtest {

TEST(OptionDlgTest, TheBoxShowsTheOptionAndEveryClickStoresIt)
{
    option::CShowOtherRow& option = option::CShowOtherRow::Singleton();
    const bool original = option.IsShow();
    const QString ini = myfile::CVorlinComAppDataDir::Singleton().GetDir() + QStringLiteral("/Merovast.ini");
    // Reads the file anew at each call, so a check sees what the click before it wrote.
    const auto stored = [&] { return platform::profile::getString(ini, QStringLiteral("Option"), QStringLiteral("ShowSSAreaRow")); };

    for (bool start : {true, false}) {
        bool value = start;
        option.Update(value, true);
        CDlgOption dlg;
        QCheckBox* box = dlg.ShowOtherRowBox();
        EXPECT_EQ(box->text(), QStringLiteral("计算项同时显示除第一行以外的其他行"));
        EXPECT_EQ(box->isChecked(), start);
        box->click();
        EXPECT_EQ(option.IsShow(), !start);
        // With start true, the first click stores "0" and the second brings back "1".
        EXPECT_EQ(stored(), start ? QStringLiteral("0") : QStringLiteral("1"));
        box->click();
        EXPECT_EQ(option.IsShow(), start);
        EXPECT_EQ(stored(), start ? QStringLiteral("1") : QStringLiteral("0"));
        dlg.reject();
        EXPECT_EQ(option.IsShow(), start) << "closing keeps what the clicks stored";
    }
    // The singleton outlives this test, so the value found at the start is put back.
    bool value = original;
    option.Update(value, true);
}

} // namespace optiondlgtest
