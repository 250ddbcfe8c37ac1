/*
 * Pins down the parameter collection of a ledger component: how named values are looked up, put
 * into formula text, changed, shown in a grid, edited in a dialog and stored. A change answers a
 * new collection that shares the untouched items, and a refused change answers null, which is why
 * many checks compare pointers instead of values. The same collection class also holds the
 * supplementary quantities, and the formula bindings in the last test follow the same rule of
 * changing by copy. Small recording doubles take the place of the grid and the dialog.
 */
#include "LedgerbookTestSupport.h"
#include "ironcat/tests/IroncatTestSupport.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/model/params/ParamGrid.h"
#include "ledgerbook/model/rows/RstPropVarStr.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledgertest;
using ELEMENT::CalcPropAryPtr;
using ELEMENT::CElmntCalcProp;
using ELEMENT::CElmntCalcPropAry;

namespace {

class ComponentParams : public LedgerFixture {
protected:
    // The four lists run in parallel as names, values, descriptions and units, so item 0 is L =
    // 6000 mm and item 1 is n = -2. The negative value is there for the bracket rule in the
    // formula test.
    static CalcPropAryPtr lengthAndCount()
    {
        return CElmntCalcPropAry::FromTemplate({u"L"_s, u"n"_s}, {u"6000"_s, u"-2"_s}, {u"长度"_s, u"件数"_s},
                                               {u"mm"_s, u"个"_s});
    }
};

} // namespace

TEST_F(ComponentParams, ChangesAnswerCopiesAndLeaveTheCollectionAsItWas)
{
    const CalcPropAryPtr params = lengthAndCount();
    const FormuItemPtr length = params->At(0);
    const FormuItemPtr count = params->At(1);

    const CalcPropAryPtr changed = params->SetValueAt(0, u"3000"_s);
    ASSERT_TRUE(changed);
    EXPECT_EQ(params->At(0), length);
    EXPECT_EQ(params->At(0)->GetFormula()->GetValue(), 6000.0);
    EXPECT_EQ(changed->At(0)->GetFormula()->GetValue(), 3000.0);
    EXPECT_EQ(changed->At(0)->GetName(), u"L"_s);
    // Items that did not change are shared between the two collections, not cloned, so modifying
    // an item in place would show in both.
    EXPECT_EQ(changed->At(1), count);

    const CalcPropAryPtr byName = params->SetValueByName(u"n"_s, u"4"_s);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->At(0), length);
    EXPECT_EQ(byName->At(1)->GetFormula()->GetValue(), 4.0);
    // Lookup goes by the name alone and must match in full and in case: part of a description and
    // a lower-case l both find nothing.
    EXPECT_FALSE(params->SetValueByName(u"长"_s, u"4"_s));
    EXPECT_EQ(params->IndexOfName(u"l"_s), -1);
    EXPECT_FALSE(params->SetValueAt(2, u"4"_s));

    const CalcPropAryPtr removed = params->RemoveAt(0);
    ASSERT_EQ(removed->GetCount(), 1);
    EXPECT_EQ(removed->At(0), count);
    const CalcPropAryPtr added = params->Add(u"B"_s, u"宽度"_s, u"200"_s, u"mm"_s);
    ASSERT_EQ(added->GetCount(), 3);
    EXPECT_EQ(added->At(2)->GetFormula()->GetValue(), 200.0);
    EXPECT_EQ(params->GetCount(), 2);
    EXPECT_EQ(params->RemoveAt(0)->RemoveAt(0)->GetCount(), 0);
}

TEST_F(ComponentParams, NamesAreReplacedByFullValuesNegativeOnesInBrackets)
{
    const CalcPropAryPtr params = lengthAndCount()->SetValueAt(0, u"1.23456"_s);
    // Names are replaced only as whole identifiers, so Ln and L_1 stay although they begin with L.
    // The brackets keep the minus sign of -2 from meeting the * before it.
    EXPECT_EQ(params->ReplaceName(u"L*n+Ln+L_1"_s), u"1.23456*(-2)+Ln+L_1"_s);
    // 1.23456*1000*(-2) = -2469.12, so the value goes in unrounded. A text that is no complete
    // expression, such as the next one, reads as 0.
    EXPECT_EQ(params->GetValueText(u"L*1000*n"_s), u"-2469.12"_s);
    EXPECT_EQ(params->GetValueText(u"L+"_s), u"0"_s);
    EXPECT_EQ(CElmntCalcPropAry::Empty()->ReplaceName(u"L*2"_s), u"L*2"_s);
}

TEST_F(ComponentParams, ParameterStoredFormKeepsAUnitTheTableLacks)
{
    const FormuItemPtr length = lengthAndCount()->At(0);
    // The stored order is value, name, description, unit, which differs from the argument order of
    // FromTemplate.
    const QByteArray expected = text(u"6000"_s) + text(u"L"_s) + text(u"长度"_s) + text(u"mm"_s);
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { length->Save(ar); }), expected);

    FormuItemPtr loaded;
    const QByteArray stored = text(u"2*300"_s) + text(u"B"_s) + text(u"宽度"_s) + text(u"cm"_s);
    // Load is called on the shared empty item as a prototype and hands back a new item; the last
    // check of the test shows that the prototype's own name is still empty.
    EXPECT_EQ(loadBytes(stored, [&](platform::CArchive& ar) { loaded = CElmntCalcPropAry::EmptyParam()->Load(ar); }),
              0u);
    const auto* param = dynamic_cast<const CElmntCalcProp*>(loaded.get());
    ASSERT_TRUE(param);
    EXPECT_EQ(param->GetName(), u"B"_s);
    EXPECT_EQ(param->GetDescription(), u"宽度"_s);
    EXPECT_EQ(param->GetUnitText(), u"cm"_s);
    EXPECT_EQ(param->GetFormula()->GetValue(), 600.0);
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { loaded->Save(ar); }), stored);
    EXPECT_EQ(CElmntCalcPropAry::EmptyParam()->GetName(), QString());
}

namespace {

// Keeps the cells by row and column, so the order in which they are set does not affect the
// comparison. The count starts at -1, which tells a grid that was never sized from one sized to 0.
class RecordingGrid : public ELEMENT::IParamGrid {
public:
    void SetRowCount(int count) override
    {
        rows = count;
        cells.clear();
    }
    void SetItemText(int row, int col, const QString& t) override
    {
        // The row count has to be set before the cells: while it is still -1, a row of 0 or more
        // fails here.
        ASSERT_LT(row, rows);
        cells[{row, col}] = t;
    }
    void Repaint() override { ++repaints; }

    int rows = -1;
    int repaints = 0;
    std::map<std::pair<int, int>, QString> cells;
};

} // namespace

TEST_F(ComponentParams, GridShowsOneRowPerParameterUnderTheHeading)
{
    RecordingGrid grid;
    lengthAndCount()->FillGrid(grid);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.repaints, 1);
    // Row 0 is the heading and column 0 is left alone, so two parameters give 2 + 1 = 3 rows with
    // cells from (1, 1) on.
    const std::map<std::pair<int, int>, QString> expected {{{1, 1}, u"长度(mm) L"_s},
                                                           {{1, 2}, u"6000"_s},
                                                           {{2, 1}, u"件数(个) n"_s},
                                                           {{2, 2}, u"-2"_s}};
    EXPECT_EQ(grid.cells, expected);

    CElmntCalcPropAry::Empty()->FillGrid(grid);
    EXPECT_EQ(grid.rows, 1);
    EXPECT_TRUE(grid.cells.empty());
    // Supplementary items fill nothing of their own.
    CElmntCalcPropAry::DefaultSupplement()->FillGrid(grid);
    EXPECT_EQ(grid.rows, 6);
    EXPECT_TRUE(grid.cells.empty());
}

namespace {

class ParamDialogUI : public RecordingUI {
public:
    std::optional<ParamFields> EditParam(const CElmntCalcPropAry& params, const ParamFields& current) override
    {
        shown.push_back(current);
        collectionSize = params.GetCount();
        return answer;
    }
    std::vector<ParamFields> shown;
    int collectionSize = -1;
    std::optional<ParamFields> answer;
};

} // namespace

TEST_F(ComponentParams, EditingInTheDialogReplacesOnlyWhenConfirmed)
{
    ParamDialogUI dialogs;
    // The installed interface is shared state and this one lives on the stack, so the last line of
    // the test puts ui back.
    VL_RESULT::ILedgerbookUI::Install(&dialogs);
    const CalcPropAryPtr params = lengthAndCount()->SetValueAt(0, u"2*3000"_s);

    EXPECT_FALSE(params->EditAt(0));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].name, u"L"_s);
    EXPECT_EQ(dialogs.shown[0].value, u"2*3000"_s);
    EXPECT_EQ(dialogs.shown[0].description, u"长度"_s);
    EXPECT_EQ(dialogs.shown[0].unit, u"mm"_s);
    EXPECT_EQ(dialogs.collectionSize, 2);

    dialogs.answer = VL_RESULT::ILedgerbookUI::ParamFields {u"H"_s, u"450"_s, u"高度"_s, u"m"_s};
    const CalcPropAryPtr edited = params->EditAt(0);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->At(0)->GetName(), u"H"_s);
    EXPECT_EQ(edited->GetValueText(u"H+1"_s), u"451"_s);
    EXPECT_EQ(edited->At(1), params->At(1));
    EXPECT_EQ(params->At(0)->GetName(), u"L"_s);
    EXPECT_FALSE(params->EditAt(5));
    VL_RESULT::ILedgerbookUI::Install(&ui);
}

TEST_F(ComponentParams, SupplementaryItemsReadAsFiveFormulaTexts)
{
    // One text per quantity in the fixed order mass, area, volume, count, length; an empty text
    // marks a quantity that was not given.
    const QByteArray stored = text(u"120"_s) + text(QString()) + text(u"3.5"_s) + text(QString()) + text(QString());
    FormuItemPtr read;
    EXPECT_EQ(loadBytes(stored, [&](platform::CArchive& ar) { read = CElmntCalcPropAry::DefaultSupplement()->Load(ar); }),
              0u);
    const auto* supplement = dynamic_cast<const CElmntCalcPropAry*>(read.get());
    ASSERT_TRUE(supplement);
    ASSERT_EQ(supplement->GetCount(), 5);
    EXPECT_TRUE(dynamic_cast<const CSupplementMass*>(supplement->At(0).get()));
    EXPECT_EQ(supplement->At(0)->GetFormula()->GetValue(), 120.0);
    // An empty text yields the shared prototype itself, not a fresh empty item, hence the pointer
    // comparison.
    EXPECT_EQ(supplement->At(1), CSupplementArea::Prototype());
    EXPECT_TRUE(dynamic_cast<const CSupplementVolume*>(supplement->At(2).get()));
    EXPECT_EQ(supplement->At(2)->GetFormula()->GetValue(), 3.5);
    EXPECT_EQ(supplement->At(4), CSupplementLength::Prototype());
    EXPECT_EQ(supplement->IndexOfName(u"补充计数"_s), 3);
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { supplement->Save(ar); }), stored);
    // Cut short: the reader fails instead of making up the missing quantities.
    EXPECT_THROW(loadBytes(stored.left(stored.size() - 4),
                           [&](platform::CArchive& ar) { CElmntCalcPropAry::DefaultSupplement()->Load(ar); }),
                 platform::CArchiveException);
}

TEST_F(ComponentParams, BindingSetsChangeByCopyAndStoreAsObjectArrays)
{
    const VarStrSetPtr& empty = CRstPropVarStrSet::EmptySet();
    // Null means that nothing changed: here a kind that is not bound is cleared, further down a
    // kind is given the formula it already has.
    EXPECT_FALSE(empty->With(2, QString()));
    const VarStrSetPtr spec = empty->With(2, u"t"_s);
    ASSERT_TRUE(spec);
    EXPECT_EQ(empty->GetSize(), 0);
    EXPECT_EQ(spec->GetFormula(2), u"t"_s);
    EXPECT_FALSE(spec->With(2, u"t"_s));
    const VarStrSetPtr both = spec->With(1, u"kind"_s);
    const VarStrSetPtr respecified = both->With(2, u"t+2"_s);
    ASSERT_EQ(respecified->GetSize(), 2);
    // The set is kept in order of kind, so kind 1 comes first though it was added after kind 2.
    EXPECT_EQ(respecified->GetAt(0).GetKind(), 1);
    EXPECT_EQ(respecified->GetFormula(2), u"t+2"_s);
    EXPECT_EQ(both->GetFormula(2), u"t"_s);
    EXPECT_EQ(respecified->With(1, QString())->FindKind(1), -1);

    // A count, then for each binding its class and its formula text. The kind number is not
    // stored; the class name carries it, Type for 1 and Spec for 2.
    const QByteArray stored = word(2) + ironcattest::newClass(1, "CRstPropVarStr_Type") + text(u"kind"_s) +
                              ironcattest::newClass(1, "CRstPropVarStr_Spec") + text(u"t+2"_s);
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { respecified->Store(ar); }), stored);
    VarStrSetPtr loaded;
    EXPECT_EQ(loadBytes(stored, [&](platform::CArchive& ar) { loaded = CRstPropVarStrSet::Load(ar); }), 0u);
    EXPECT_EQ(loaded->GetFormula(1), u"kind"_s);
    EXPECT_EQ(loaded->GetFormula(2), u"t+2"_s);
    loadBytes(word(0), [&](platform::CArchive& ar) { loaded = CRstPropVarStrSet::Load(ar); });
    // A stored count of 0 gives back the one shared empty set, so the two can be compared by
    // pointer.
    EXPECT_EQ(loaded, empty);
    // An element of a class that is no binding is refused.
    EXPECT_THROW(loadBytes(word(1) + ironcattest::newClass(1, "CStringArray") + word(0),
                           [&](platform::CArchive& ar) { CRstPropVarStrSet::Load(ar); }),
                 platform::CArchiveException);
}
