#pragma once

#include "ironcat/model/CacheSpec.h"
#include "ironcat/tests/IroncatTestSupport.h"
#include "ledgerbook/model/FormuItem.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/SpecLookup.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/templates/ElementTemplate.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace ledgertest {

using ironcattest::dword;
using ironcattest::loadBytes;
using ironcattest::newClass;
using ironcattest::real;
using ironcattest::storeBytes;
using ironcattest::text;
using ironcattest::word;

// Records messages and dialog requests; a dialog answers `confirm`.
class RecordingUI : public VL_RESULT::ILedgerbookUI {
public:
    bool ShowFormuEditDialog(int itemRow, int subRow) override
    {
        dialogs << QStringLiteral("direct %1 %2").arg(itemRow).arg(subRow);
        return confirm;
    }
    bool ShowFormuEditDialog(int itemRow, int subRow, const QString& name,
                             const std::map<QString, QString>& values) override
    {
        QString entry = QStringLiteral("param %1 %2 %3").arg(itemRow).arg(subRow).arg(name);
        for (const auto& [key, value] : values)
            entry += u' ' + key + u'=' + value;
        dialogs << entry;
        return confirm;
    }
    void ShowMessage(const QString& text) override { messages << text; }

    QStringList dialogs;
    QStringList messages;
    bool confirm = true;
};

// A template file of the template folder as the program reads it: UTF-16LE with a
// byte-order mark, CR LF.
inline void writeTemplate(const QString& name, const QString& text)
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2);
    const ELEMENT::kxElementTemplate& templates = ELEMENT::kxElementTemplate::Singleton();
    ASSERT_TRUE(QDir().mkpath(templates.GetTemplateFolder()));
    ASSERT_TRUE(testsupport::writeFile(templates.GetIniFileName(name), bytes));
}

// Component parameters by name, put in as the parametric components do.
class Params : public CFormuItem {
public:
    explicit Params(std::map<QString, double> values) : values(std::move(values)) {}
    FormuItemPtr Clone() const override { return std::make_shared<Params>(values); }
    QString ReplaceName(const QString& text) const override
    {
        QString result = text;
        for (const auto& [name, value] : values)
            result = SubstituteVariable(result, name, value);
        return result;
    }
    std::map<QString, double> values;
};

// Makes `node` the current node that report passes over "the current node only" start at, as
// the program does: the undo manager's proxy in registry slot 1, current on `node`. Null
// starts them at the root folder again; call it with null before the node goes.
inline void setCurrentNode(ELEMENT::CEaRCps* node)
{
    CCurNodeProxy& proxy = CNodeCmdMng::Singleton().GetCurNodeProxy();
    proxy.SetCurCps(node);
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CUR_NODE, &proxy);
}

// Installs a recording UI (any message it gets fails the test unless the test takes it)
// and, when given, a specification lookup; starts from an empty spec cache.
class LedgerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        flyweight::CCacheSpecMng::GetObj().ResetForTests();
        VL_RESULT::ILedgerbookUI::Install(&ui);
        VL_RESULT::ISpecLookup::Install(nullptr);
    }
    void TearDown() override
    {
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
        VL_RESULT::ILedgerbookUI::Install(nullptr);
        VL_RESULT::ISpecLookup::Install(nullptr);
    }
    QStringList takeMessages() { return std::exchange(ui.messages, {}); }

    RecordingUI ui;
};

} // namespace ledgertest
