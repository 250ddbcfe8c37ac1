// Variable texts with the host's name-value map, through the holder and the empty map.
#include "PlotpadTestSupport.h"

#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/model/NameValMap.h"
#include "plotpad/model/TextObjs.h"

#include <gtest/gtest.h>

using namespace plotpadtest;

TEST(TextValue, NewTextsShowTheirDefaults)
{
    EXPECT_EQ(CVarTextObj(QPoint(1, 1)).m_label.text(), u"X=0");
    EXPECT_EQ(CTextObj(QPoint(1, 1)).m_label.text(), u"文本");
}

TEST(TextValue, RefreshReadsOnlyNamesTheMapKnows)
{
    CGraphDoc doc;
    auto* h = static_cast<CVarTextObj*>(doc.AddObject(std::make_unique<CVarTextObj>(QPoint(1, 1))));
    auto* w = static_cast<CVarTextObj*>(doc.AddObject(std::make_unique<CVarTextObj>(QPoint(1, 40))));
    h->SetName(QStringLiteral("H"));
    w->SetName(QStringLiteral("W"));
    w->SetValue(QStringLiteral("7"));
    // One variable is selected and the other not, so the refresh meets an object in each of the
    // document's two lists.
    doc.Select(w, false);
    FakeMap map;
    map.values[QStringLiteral("H")] = QStringLiteral("300 mm");
    CNameValHolder holder;
    doc.RefreshValues(&holder); // a holder without a map knows nothing
    EXPECT_EQ(h->m_label.text(), u"H=0");
    holder.SetMap(&map);
    doc.RefreshValues(&holder);
    EXPECT_EQ(h->m_label.text(), u"H=300 mm");
    // The map has no W, so the value set by hand survives the refresh.
    EXPECT_EQ(w->m_label.text(), u"W=7");
    // The empty map is never asked for a value.
    doc.RefreshValues(&CEmptyNameValMap::instance());
    // Asking the empty map for a value throws. The refresh above passes only because it finds out
    // whether a name is known before reading it.
    EXPECT_THROW(CEmptyNameValMap::instance().GetVarVal(QStringLiteral("H")), std::overflow_error);
}

TEST(TextValue, EnteredValueReachesTheHostWithAllItsDigits)
{
    FakeMap map;
    // Text after the number checks that only the leading 1.25 is read as the value to offer.
    map.values[QStringLiteral("X")] = QStringLiteral("1.25abc");
    FakeGraphUi ui;
    CVarTextObj var(QPoint(1, 1));
    // Numbers are written without an exponent and without padding zeros, whatever their size: 1e20
    // gets all 21 digits, 1e-7 becomes 0.0000001, and 2.50 loses its last zero.
    struct Case {
        double entered;
        const char* text;
    } cases[] = {{2.50, "2.5"},          {1234567.125, "1234567.125"}, {0.1, "0.1"}, {-3, "-3"},
                 {1e20, "100000000000000000000"}, {1e-7, "0.0000001"},   {-2.5e-8, "-0.000000025"}};
    for (const Case& c : cases) {
        ui.value = c.entered;
        var.EditValue(ui, &map);
        EXPECT_EQ(map.values.value(QStringLiteral("X")), QString::fromLatin1(c.text));
        EXPECT_EQ(var.m_label.text(), QStringLiteral("X=") + QString::fromLatin1(c.text));
    }
    // One write to the map for each confirmed entry.
    EXPECT_EQ(map.sets.size(), std::size(cases));
    ui.value = 9;
    // The loop left its last number in the map, so the mixed text is put back before checking what
    // the dialog offers.
    map.values[QStringLiteral("X")] = QStringLiteral("1.25abc");
    ui.confirm = false;
    var.EditValue(ui, &map);
    EXPECT_EQ(ui.offeredValue, 1.25); // the map's leading number
    // Cancelling adds no write.
    EXPECT_EQ(map.sets.size(), std::size(cases));
}

TEST(TextValue, HolderWithoutMapShowsTheValueThatGoesNowhere)
{
    FakeGraphUi ui;
    CNameValHolder holder;
    CVarTextObj var(QPoint(1, 1));
    ui.value = 4;
    var.EditValue(ui, &holder);
    // With no map to read from, the dialog starts at 0.
    EXPECT_EQ(ui.offeredValue, 0);
    // The label takes the entered value even though the holder has no map to pass it on to.
    EXPECT_EQ(var.m_label.text(), u"X=4");
}

TEST(TextValue, PropertiesTipAndHover)
{
    FakeGraphUi ui;
    CVarTextObj var(QPoint(1, 1));
    ASSERT_TRUE(var.EditProperties(ui));
    // Only the name changes from X to L; the value stays 0.
    EXPECT_EQ(var.m_label.text(), u"L=0");
    EXPECT_EQ(var.comment(), u"长度");
    var.m_label.m_rcText = QRect(QPoint(10, 10), QPoint(40, 25));
    var.ShowTip(ui, UI::LOGFONTW());
    ASSERT_EQ(ui.tips.size(), 1);
    EXPECT_EQ(ui.tips[0].text, u"长度");
    EXPECT_EQ(ui.tips[0].xOffset, 35);
    CGraphMouseCtx context;
    var.OnHover(&context);
    // The variable registers itself in the context it is given.
    EXPECT_EQ(context.Highlighted(), &var);

    CTextObj text(QPoint(1, 1));
    ASSERT_TRUE(text.EditProperties(ui));
    EXPECT_EQ(text.m_strText, u"新文本");
    // The stored string and the label are separate copies of the text, and an edit has to update
    // both.
    EXPECT_EQ(text.m_label.text(), u"新文本");
    ui.confirm = false;
    EXPECT_FALSE(text.EditProperties(ui));
}

TEST(TextValue, EditValueAtUsesTheUnselectedObjectUnderThePointer)
{
    CGraphDoc doc;
    FakeGraphUi ui;
    doc.SetUi(&ui);
    auto* var = static_cast<CVarTextObj*>(doc.AddObject(std::make_unique<CVarTextObj>(QPoint(10, 10))));
    var->m_label.m_rcText = QRect(QPoint(10, 10), QPoint(60, 30));
    var->m_label.m_bRemeasure = false;
    FakeMap map;
    // Adding the variable is out of the way before the flag is cleared, so the last check sees
    // only the effect of the value edit.
    doc.SetModifiedFlag(false);
    doc.EditValueAt(QPoint(20, 20), &map);
    // The map starts without X, yet the entered 2.5 is still written to it.
    EXPECT_EQ(map.sets, QStringList {QStringLiteral("X=2.5")});
    EXPECT_FALSE(doc.IsModified()); // values entered by the user do not mark the drawing
}
