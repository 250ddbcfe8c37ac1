/*
 * Exercises the process-wide table that keeps one object pointer per numbered slot, and the typed
 * getters in singleton that read it. Because the table outlives each case, the fixture clears it
 * before and after. An empty slot answers with an exception, which getError turns into text that
 * the cases compare.
 */
#include "include/IChangeFormu.h"
#include "corestone/services/ProdVersion.h"
#include "formwell/model/vlSingleton.h"
#include "formwell/tests/FormwellTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override { vlSingleton::Singleton().Clear(); }
    void TearDown() override { vlSingleton::Singleton().Clear(); }
};

std::string getError(vlSingleton::TYPE slot)
{
    try {
        vlSingleton::Singleton().Get(slot);
    } catch (const std::overflow_error& error) {
        // Another kind of exception is not caught here and fails the calling test.
        return error.what();
    }
    return "no exception";
}

// A slot's object that is not the first base of what is put in: only a pointer that went in
// as the interface comes back as one.
class ChangeFormuSink {
public:
    virtual ~ChangeFormuSink() = default;
    // A virtual destructor and a member give this base a size of its own, so the IChangeFormu part
    // of ChangeFormuImpl lies at a different address from the whole object.
    int padding = 7;
};
class ChangeFormuImpl : public ChangeFormuSink, public IChangeFormu {
public:
    void ChangeFormuToDirect(int itemRow, int subRow) override { direct = {itemRow, subRow}; }
    void ChangeFormuToParam(int, int, quintptr, quintptr, const std::map<QString, QString>&) override {}
    std::pair<int, int> direct{-1, -1};
};

} // namespace

TEST_F(Registry, EveryEmptySlotThrowsWithItsNumber)
{
    // Takes in each slot number below SLOT_COUNT. The message starts with a space, which is part
    // of the expected text.
    for (int slot = 0; slot < vlSingleton::SLOT_COUNT; ++slot)
        EXPECT_EQ(getError(static_cast<vlSingleton::TYPE>(slot)), " vlSingleton::Get(" + std::to_string(slot) + ")");
    EXPECT_EQ(getError(vlSingleton::TYPE_PRICE_MNG), " vlSingleton::Get(9)");
}

TEST_F(Registry, SetReplacesAndNullEmpties)
{
    int first = 1;
    int second = 2;
    auto& table = vlSingleton::Singleton();
    table.Set(vlSingleton::TYPE_REPORT, &first);
    EXPECT_EQ(table.Get(vlSingleton::TYPE_REPORT), &first);
    table.Set(vlSingleton::TYPE_REPORT, &second);
    EXPECT_EQ(table.Get(vlSingleton::TYPE_REPORT), &second);
    // Neighbouring slots are untouched.
    EXPECT_EQ(getError(vlSingleton::TYPE_ITEM_NAMES), " vlSingleton::Get(10)");
    EXPECT_EQ(getError(vlSingleton::TYPE_TOTAL_VISITOR), " vlSingleton::Get(12)");
    // Storing null is the same as emptying the slot: the next Get throws and does not return null.
    table.Set(vlSingleton::TYPE_REPORT, nullptr);
    EXPECT_EQ(getError(vlSingleton::TYPE_REPORT), " vlSingleton::Get(11)");
}

TEST_F(Registry, OneTablePerProcess)
{
    int object = 3;
    vlSingleton::Singleton().Set(vlSingleton::TYPE_DOC, &object);
    EXPECT_EQ(&vlSingleton::Singleton(), &vlSingleton::Singleton());
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_DOC), &object);
    vlSingleton::Singleton().Clear();
    EXPECT_EQ(getError(vlSingleton::TYPE_DOC), " vlSingleton::Get(0)");
}

TEST_F(Registry, TypedGettersGiveTheInterfaceThatWentIn)
{
    formwelltest::RecordingLog log;
    misc::CProdVersion version(QStringLiteral("3.0.13.0"));
    ChangeFormuImpl change;
    auto& table = vlSingleton::Singleton();
    table.Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&log));
    table.Set(vlSingleton::TYPE_PROD_VERSION, &version);
    // The cast picks the address of the IChangeFormu part. Passing &change as it is would store
    // the start of the object, and the call through the getter below would go wrong.
    table.Set(vlSingleton::TYPE_CHANGE_FORMU, static_cast<IChangeFormu*>(&change));

    singleton::GetWriteLog()->Output(QStringLiteral("行"));
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("行")});
    EXPECT_EQ(singleton::GetProdVersionObj()->GetVersionStr(), QStringLiteral("3.0.13.0"));
    singleton::GetChangeFormu()->ChangeFormuToDirect(4, 1);
    EXPECT_EQ(change.direct, std::make_pair(4, 1));
}

TEST_F(Registry, TypedGettersOfEmptySlotsThrow)
{
    // The fixture has cleared the table, so the typed getters meet empty slots and pass on the
    // exception of Get; callers never receive null.
    EXPECT_THROW(singleton::GetWriteLog(), std::overflow_error);
    EXPECT_THROW(singleton::GetProdVersionObj(), std::overflow_error);
    EXPECT_THROW(singleton::GetChangeFormu(), std::overflow_error);
}
