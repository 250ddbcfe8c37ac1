/*
 * Tests result row cells whose text comes from a formula over calculation parameters. Typing
 * CRstPropVarStr$formula$value into a cell stores the formula in the row's binding set and shows
 * the value; BindParams later evaluates the formula against a parameter array and puts the result
 * in the cell. The tests change a row by typing, by refreshing or through the cell dialog, then
 * compare its cells and its bindings. A binding set is treated as a fixed value: an edit gives a
 * row another set, and whoever holds the earlier one sees no change.
 */
#include "RowsTestSupport.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/model/rows/RstPropVarStr.h"
#include "ledgerbook/model/rows/SSResult.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace varstrtest {

using namespace rowtest;

// Answers the cell dialog as scripted and keeps the formula it was opened with.
class CellDialogUI : public RecordingUI {
public:
    // The answer is not used up, so it serves each call until a test changes it. No value means
    // cancelled, an empty text means direct mode without a formula, and other text is the new
    // formula. The opening is noted even when the answer is a cancel.
    std::optional<QString> EditCellProp(const QString& formula) override
    {
        openedWith << formula;
        return answer;
    }
    QStringList openedWith;
    std::optional<QString> answer;
};

class VarStrBindings : public RowFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so nothing it installs can replace these two.
        RowFixture::SetUp();
        VL_RESULT::ISpecLookup::Install(&plates);
        VL_RESULT::ILedgerbookUI::Install(&cellUi);
    }
    void TearDown() override
    {
        // A message nobody expected fails the test. A test that provokes one must take it out of
        // the list, as the lock test does with std::exchange.
        EXPECT_TRUE(cellUi.messages.isEmpty()) << cellUi.messages.join(u'\n').toStdString();
        RowFixture::TearDown();
    }

    // Makes an array with the single parameter t. Tests pass on the raw pointer of the returned
    // temporary, which is good only until the end of that statement.
    static ELEMENT::CalcPropAryPtr thickness(const QString& value)
    {
        return ELEMENT::CElmntCalcPropAry::FromTemplate({u"t"_s}, {value}, {u"厚度"_s}, {u"mm"_s});
    }
    static QStringList cellsOf(const ELEMENT::CEleAndRstBase& row)
    {
        // An index into this list is the same column number that SetCellText takes.
        QStringList cells;
        row.GetAllResult(cells);
        return cells.mid(0, 9);
    }
    // The bindings of an edited row; null when it is no result row.
    static VarStrSetPtr bindingsOf(const ELEMENT::CEleAndRstBase* node)
    {
        const auto* row = dynamic_cast<const CSSResult60*>(node);
        return row ? row->GetBindings() : nullptr;
    }
    // A plate row whose specification is bound to t and shows 10.
    static std::unique_ptr<CSSResult60> boundPlate()
    {
        // Template texts start at column 1, so the third one lands in column 3, the specification.
        return CSSResult60::NewTemplateRow(
            {u"底板"_s, u"钢板"_s, u"CRstPropVarStr$t$10"_s, u"Q235"_s, u"2"_s, u"1"_s});
    }

    // Installed by address in SetUp; as members they outlive every row a test body creates.
    PlateLibrary plates;
    CellDialogUI cellUi;
};

TEST_F(VarStrBindings, ABoundSpecificationFollowsItsParameterAndIsLookedUpAgain)
{
    const std::unique_ptr<CSSResult60> row = boundPlate();
    EXPECT_EQ(cellsOf(*row)[3], u"10"_s);
    ASSERT_EQ(row->GetBindings()->GetSize(), 1);
    // A kind is one less than its column: the specification in column 3 has kind 2, the grade in
    // column 4 has kind 3.
    EXPECT_EQ(row->GetBindings()->GetAt(0).GetKind(), 2);
    EXPECT_EQ(row->GetBindings()->GetFormula(2), u"t"_s);
    // The mass follows the shown specification: 7.85 * 10 * 2 = 157 here, and 188.4 once t is 12.
    EXPECT_DOUBLE_EQ(row->GetValueOfKind(CStatType(0)), 7.85 * 10 * 2);

    // Building the row may have looked up plates already; cleared, the list shows what the refresh
    // itself asks for.
    plates.lookups.clear();
    row->BindParams(thickness(u"12"_s).get());
    EXPECT_EQ(cellsOf(*row)[3], u"12"_s);
    EXPECT_TRUE(plates.lookups.contains(u"12"_s));
    EXPECT_DOUBLE_EQ(row->GetValueOfKind(CStatType(0)), 7.85 * 12 * 2);

    // The same value again types nothing.
    plates.lookups.clear();
    row->BindParams(thickness(u"12"_s).get());
    EXPECT_TRUE(plates.lookups.isEmpty());

    // A formula over the parameter shows its value text; one that cannot be evaluated shows 0.
    row->SetCellText(0, 3, u"CRstPropVarStr$t/4$3"_s);
    // The cell was typed with the value 3, so 2.5 can only come from evaluating 10 / 4. The same 3
    // in the next case makes the 0 a result of the refresh too.
    row->BindParams(thickness(u"10"_s).get());
    EXPECT_EQ(cellsOf(*row)[3], u"2.5"_s);
    row->SetCellText(0, 3, u"CRstPropVarStr$t+$3"_s);
    row->BindParams(thickness(u"10"_s).get());
    EXPECT_EQ(cellsOf(*row)[3], u"0"_s);
}

TEST_F(VarStrBindings, OnlyTheExactBindingFormBinds)
{
    struct Case {
        const char* label;
        QString typed;
        QString shown;
        QString formula; // empty: no binding afterwards
    };
    // The form needs the prefix in this letter case and exactly two dollars; anything else stays
    // in the cell whole. An empty formula still has the form, so the cell shows 10 rather than the
    // typed text, but nothing is bound.
    const Case cases[] = {
        {"formula and value", u"CRstPropVarStr$t$10"_s, u"10"_s, u"t"_s},
        {"empty value counts", u"CRstPropVarStr$t$"_s, QString(), u"t"_s},
        {"empty formula unbinds", u"CRstPropVarStr$$10"_s, u"10"_s, QString()},
        {"other prefix", u"Foo$t$10"_s, u"Foo$t$10"_s, QString()},
        {"prefix in other case", u"crstpropvarstr$t$10"_s, u"crstpropvarstr$t$10"_s, QString()},
        {"one dollar", u"CRstPropVarStr$t"_s, u"CRstPropVarStr$t"_s, QString()},
        {"three dollars", u"CRstPropVarStr$t$10$x"_s, u"CRstPropVarStr$t$10$x"_s, QString()},
        {"plain text", u"-10"_s, u"-10"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new row without bindings for each case, so no case sees the set of the one before.
        const std::unique_ptr<CSSResult60> row = CSSResult60::NewTemplateRow({u"底板"_s, u"钢板"_s});
        row->SetCellText(0, 3, c.typed);
        EXPECT_EQ(cellsOf(*row)[3], c.shown);
        EXPECT_EQ(row->GetBindings()->GetFormula(2), c.formula);
        EXPECT_EQ(row->GetBindings()->GetSize(), c.formula.isEmpty() ? 0 : 1);
    }
}

TEST_F(VarStrBindings, TheSameBindingTextTwiceKeepsTheSetAndOtherCellsKeepTheirOwn)
{
    const std::unique_ptr<CSSResult60> row = boundPlate();
    const VarStrSetPtr first = row->GetBindings();
    row->SetCellText(0, 3, u"CRstPropVarStr$t$10"_s);
    // Compares the pointers: the row must keep the very same set, not an equal copy.
    EXPECT_EQ(row->GetBindings(), first);

    // The name and count cells never bind: the text is typed as it stands.
    row->SetCellText(0, 1, u"CRstPropVarStr$n$1"_s);
    EXPECT_EQ(cellsOf(*row)[1], u"CRstPropVarStr$n$1"_s);
    EXPECT_EQ(row->GetBindings(), first);

    // Rebinding the same kind replaces its element, others stay.
    row->SetCellText(0, 4, u"CRstPropVarStr$g$Q235"_s);
    row->SetCellText(0, 3, u"CRstPropVarStr$t*2$20"_s);
    // Two and not three: the grade was added, while the new specification formula took the place
    // of the old one.
    ASSERT_EQ(row->GetBindings()->GetSize(), 2);
    EXPECT_EQ(row->GetBindings()->GetFormula(3), u"g"_s);
    EXPECT_EQ(row->GetBindings()->GetFormula(2), u"t*2"_s);
    // The set taken before the edits still holds the old formula, so rebinding must build a new
    // set and not write into a shared one.
    EXPECT_EQ(first->GetFormula(2), u"t"_s);
}

TEST_F(VarStrBindings, ALockedRowKeepsItsTextAndBindingsAndReportsTheLock)
{
    const std::unique_ptr<CSSResult60> row = boundPlate();
    const VarStrSetPtr bindings = row->GetBindings();
    // Locked only after the row has its binding, since a locked row refuses typed text.
    row->SetLock(true);

    EXPECT_FALSE(row->SetCellText(0, 3, u"CRstPropVarStr$x$7"_s));
    EXPECT_EQ(row->GetBindings(), bindings);
    EXPECT_EQ(cellsOf(*row)[3], u"10"_s);
    // Taking the messages out leaves the list empty, so the next check sees only what BindParams
    // reports and TearDown finds nothing left over.
    EXPECT_EQ(std::exchange(cellUi.messages, {}), QStringList {u"该项被锁定，不能操作"_s});

    row->BindParams(thickness(u"12"_s).get());
    EXPECT_EQ(cellsOf(*row)[3], u"10"_s);
    EXPECT_EQ(std::exchange(cellUi.messages, {}), QStringList {u"该项被锁定，不能操作"_s});
}

TEST_F(VarStrBindings, TheCellDialogGivesANewRowAndLeavesTheOldOneAlone)
{
    const std::unique_ptr<CSSResult60> row = boundPlate();
    const VarStrSetPtr bindings = row->GetBindings();

    // Direct mode drops the binding but not the cell's value.
    cellUi.answer = QString();
    const std::unique_ptr<ELEMENT::CEleAndRstBase> direct = row->EditBindingByDialog(3);
    ASSERT_TRUE(direct);
    ASSERT_TRUE(bindingsOf(direct.get()));
    EXPECT_EQ(cellUi.openedWith, QStringList {u"t"_s});
    EXPECT_EQ(bindingsOf(direct.get())->GetSize(), 0);
    // The new row keeps the id, so it can stand in for the old one in the tree.
    EXPECT_EQ(direct->GetId(), row->GetId());
    EXPECT_EQ(cellsOf(*direct)[3], u"10"_s);
    EXPECT_EQ(row->GetBindings(), bindings);
    // With its binding gone the cell ignores t = 12 and stays at 10.
    direct->BindParams(thickness(u"12"_s).get());
    EXPECT_EQ(cellsOf(*direct)[3], u"10"_s);

    // A formula binds the grade, appended after the specification's binding; the cells
    // change at the next refresh. The name column keeps a binding that nothing applies.
    const struct {
        int col;
        QString formula;
        int kind;
    } added[] = {{4, u"g"_s, 3}, {1, u"n"_s, 0}};
    for (const auto& a : added) {
        SCOPED_TRACE(a.col);
        cellUi.answer = a.formula;
        // Each edit starts from the untouched row and not from the previous result, so the set
        // holds t and one new binding both times.
        const std::unique_ptr<ELEMENT::CEleAndRstBase> edited = row->EditBindingByDialog(a.col);
        const VarStrSetPtr set = bindingsOf(edited.get());
        ASSERT_TRUE(set);
        ASSERT_EQ(set->GetSize(), 2);
        EXPECT_EQ(set->GetFormula(2), u"t"_s);
        EXPECT_EQ(set->GetAt(1).GetKind(), a.kind);
        EXPECT_EQ(set->GetFormula(a.kind), a.formula);
        // The dialog stores only the formula; cells change when BindParams runs, which has not
        // happened here.
        EXPECT_EQ(cellsOf(*edited), cellsOf(*row));
    }

    // Unchanged, cancelled, or a column without bindings: no new row.
    cellUi.openedWith.clear();
    // This is the formula the cell already has, so accepting it counts as no change.
    cellUi.answer = u"t"_s;
    EXPECT_FALSE(row->EditBindingByDialog(3));
    cellUi.answer.reset();
    EXPECT_FALSE(row->EditBindingByDialog(3));
    EXPECT_FALSE(row->EditBindingByDialog(5));
    EXPECT_FALSE(row->EditBindingByDialog(0));
    // Two openings for four calls: column 3 asked twice, while columns 5 and 0 were turned down
    // before the dialog opened.
    EXPECT_EQ(cellUi.openedWith, (QStringList {u"t"_s, u"t"_s}));
}

TEST_F(VarStrBindings, ASetOfThreeKindsStoresAsAnObjectArray)
{
    const std::unique_ptr<CSSResult60> row = CSSResult60::NewTemplateRow(
        {u"板"_s, u"CRstPropVarStr$k$钢板"_s, u"CRstPropVarStr$t$10"_s, u"CRstPropVarStr$g$Q235"_s});
    // The count comes first, then each element as a class record and its formula. The three
    // classes differ, so each is written as new. The shown values, such as 10, are not stored with
    // the set.
    const QByteArray expected = word(3) + newClass(1, "CRstPropVarStr_Type") + text(u"k"_s) +
                                newClass(1, "CRstPropVarStr_Spec") + text(u"t"_s) +
                                newClass(1, "CRstPropVarStr_Grade") + text(u"g"_s);
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { row->GetBindings()->Store(ar); });
    EXPECT_EQ(bytes, expected);

    VarStrSetPtr loaded;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded = CRstPropVarStrSet::Load(ar); }), 0u);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetSize(), 3);
    // Elements come back in stored order, so kind 1 is at index 0 and kind 3 at index 2.
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(loaded->GetAt(kind - 1).GetKind(), kind);
    EXPECT_EQ(loaded->GetFormula(3), u"g"_s);

    // No bindings: a count of 0, read back as the shared empty set.
    const QByteArray none = storeBytes([&](platform::CArchive& ar) { CRstPropVarStrSet::EmptySet()->Store(ar); });
    EXPECT_EQ(none, word(0));
    EXPECT_EQ(loadBytes(none, [&](platform::CArchive& ar) { loaded = CRstPropVarStrSet::Load(ar); }), 0u);
    // Until this load the variable held the set of three, so the match shows that Load handed out
    // the shared empty set itself.
    EXPECT_EQ(loaded, CRstPropVarStrSet::EmptySet());
}

} // namespace varstrtest
