/*
 * Loads a root folder stored in older component and row layouts and checks that it comes out as
 * current classes and is written that way. The older bytes are built by hand, read through
 * CTreeHolder::SerializeRoot into the shared tree, inspected, then stored and compared with bytes
 * built for the current layout. Just the root record passes through the archive, without the
 * catalogue and report tables of a full project body. The tree is global, so it is emptied before
 * and after the test.
 */
#include "RowsTestSupport.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/ResultStruct.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/ElementFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace rowtest;

namespace {

// A node record: class name, node type, the "CStoreByte" block and, for composites, the
// child records.
QByteArray record(const char* className, std::uint32_t type, const QByteArray& data)
{
    return text(QString::fromLatin1(className)) + dword(type) + text(u"CStoreByte"_s) +
           word(static_cast<std::uint16_t>(data.size())) + data;
}
QByteArray composite(const char* className, std::uint32_t type, const QByteArray& data,
                     std::initializer_list<QByteArray> children)
{
    QByteArray bytes = record(className, type, data) + dword(static_cast<std::uint32_t>(children.size()));
    for (const QByteArray& child : children)
        bytes += child;
    return bytes;
}
QByteArray rootData()
{
    return text(u"工程目录"_s) + real(1.0) + text(u"未命名工程"_s);
}
QByteArray element2Data(const QString& name, double coef, const QString& category)
{
    // CElement2 is written out in full for each component, not as a back reference, because class
    // numbering starts anew with a node's block.
    return text(name) + real(coef) + ironcattest::newClass(1, "CElement2") + text(category);
}
const QStringList kUnits {u"kg/m"_s, u"m2/m"_s, QString(), QString(), QString()};

class ProjectUpgrade : public RowFixture {
protected:
    void SetUp() override
    {
        RowFixture::SetUp();
        ELEMENT::CProjectBody::EmptyModel();
    }
    void TearDown() override
    {
        ELEMENT::CProjectBody::EmptyModel();
        RowFixture::TearDown();
    }
    static void readRoot(const QByteArray& bytes)
    {
        EXPECT_EQ(loadBytes(bytes, [](platform::CArchive& ar) { ELEMENT::CTreeHolder::Singleton().SerializeRoot(ar); }),
                  0u);
    }
    static QByteArray storeRoot()
    {
        return storeBytes([](platform::CArchive& ar) { ELEMENT::CTreeHolder::Singleton().SerializeRoot(ar); });
    }
};

} // namespace

TEST_F(ProjectUpgrade, OldComponentsAndRowsLoadAsCurrentOnesAndAreStoredSo)
{
    // Old rows are plain texts: 6 × 2 × 7.85 = 94.20, with the unit and the note. The next layout
    // adds the grade Q235 before the formula: 1 × 3 × 7.85 = 23.55.
    const QByteArray oldRow9 = record(
        "CStlStructResult", 4,
        textArray({QString(), u"角钢"_s, u"L50×5"_s, u"6"_s, u"2"_s, u"7.85"_s, u"kg/m"_s, u"94.20"_s, u"备注"_s}));
    const QByteArray oldRow10 = record(
        "CStlStructResult2", 4,
        textArray({QString(), u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"1"_s, u"3"_s, u"7.85"_s, u"kg/m"_s, u"23.55"_s,
                   QString()}));
    // This row already holds two quantities, 2 × 1 × 7.85 = 15.7 and 2 × 1 × 0.194 = 0.388; the
    // second has no formula text.
    const QByteArray row35 =
        record("CSSResult35", 4,
               byte(1) + text(u"腹板"_s) + text(QString()) + text(u"Q345"_s) + text(u"1"_s) +
                   spec2(u"角钢"_s, u"L50×5"_s, u"kg/m"_s, u"m2/m"_s, 7.85, 0.194) + quantity(u"2"_s, 15.7) +
                   quantity(QString(), 0.388));
    // Two upgrade paths in one tree: the oldest component, with name and coefficient alone, and a
    // later one with category 钢柱 and a supplement of 120.
    const QByteArray stored = composite(
        "CRootFolder", 1, rootData(),
        {composite("CStlStructEle", 3, text(u"梁"_s) + real(2.0), {oldRow9, oldRow10}),
         composite("CElmntStlStct40", 3, element2Data(u"柱"_s, 1, u"钢柱"_s) + text(u"120"_s) + text(QString()),
                   {row35})});
    readRoot(stored);

    CRootFolder* root = ELEMENT::CTreeHolder::Singleton().GetRoot();
    EXPECT_EQ(root->GetId(), 1u);
    ASSERT_EQ(root->ChildCount(), 2);
    auto* beam = dynamic_cast<CElmntStlStct60*>(root->ChildAt(0));
    auto* column = dynamic_cast<CElmntStlStct60*>(root->ChildAt(1));
    ASSERT_TRUE(beam && column);
    EXPECT_EQ(beam->GetPlainName(), u"梁"_s);
    EXPECT_EQ(beam->GetCoef(), 2.0);
    EXPECT_EQ(beam->GetCategoryText(), u"未指定"_s);
    EXPECT_EQ(column->GetCategory(), u"钢柱"_s);
    EXPECT_EQ(column->GetSupplement(CStatType(0)), 120.0);
    ASSERT_EQ(beam->ChildCount(), 2);
    ASSERT_EQ(column->ChildCount(), 1);
    for (ELEMENT::CEaRCps* component : {static_cast<ELEMENT::CEaRCps*>(beam), static_cast<ELEMENT::CEaRCps*>(column)})
        for (ELEMENT::CEleAndRstBase* row : component->Children())
            EXPECT_TRUE(dynamic_cast<CSSResult60*>(row));
    // The beam's own coefficient 2 is not part of this total: 94.2 + 23.55 = 117.75, not 235.5.
    // For the column the supplement counts, 15.7 + 120 = 135.7.
    EXPECT_DOUBLE_EQ(beam->TotalOfKind(CStatType(0)), 6 * 2 * 7.85 + 1 * 3 * 7.85);
    EXPECT_DOUBLE_EQ(column->TotalOfKind(CStatType(0)), 15.7 + 120);
    // Both old rows entered their family once, under the one name.
    const CResultStructCatalogue& catalogue = CResultStructCatalogue::Singleton();
    ASSERT_EQ(catalogue.GetCount(), 1);
    EXPECT_EQ(catalogue.GetAt(0)->GetClassName(), u"CStlStructResult"_s);
    EXPECT_TRUE(catalogue.GetAt(0)->GetTexts().isEmpty());

    // The old texts carried 7.85 kg/m but no m2/m figure. The upgraded row has both, so a second
    // quantity appears, 6 × 2 × 0.194 = 2.328, with an empty formula. The note now stands ahead of
    // the count, and the missing grade becomes an empty text.
    const QByteArray row9Data = byte(0) + text(QString()) + text(u"备注"_s) + text(QString()) + text(u"2"_s) +
                                spec5(u"角钢"_s, u"L50×5"_s, kUnits, {7.85, 0.194, 0, 0, 0}) +
                                quantityList({{0, u"6"_s, 6.0 * 2 * 7.85}, {1, QString(), 6.0 * 2 * 0.194}}) + word(0);
    const QByteArray row10Data = byte(0) + text(QString()) + text(QString()) + text(u"Q235"_s) + text(u"3"_s) +
                                 spec5(u"角钢"_s, u"L50×5"_s, kUnits, {7.85, 0.194, 0, 0, 0}) +
                                 quantityList({{0, u"1"_s, 1.0 * 3 * 7.85}, {1, QString(), 1.0 * 3 * 0.194}}) +
                                 word(0);
    // The two-value spec is widened to five, the unused three with 0 and no unit.
    const QByteArray row35Data = byte(1) + text(u"腹板"_s) + text(QString()) + text(u"Q345"_s) + text(u"1"_s) +
                                 spec5(u"角钢"_s, u"L50×5"_s, kUnits, {7.85, 0.194, 0, 0, 0}) +
                                 quantityList({{0, u"2"_s, 15.7}, {1, QString(), 0.388}}) + word(0);
    // Five supplement texts are stored now; the first is written separately, as 120 for the
    // column, and these are the other four. The older component had two.
    const QByteArray noSupplement = text(QString()) + text(QString()) + text(QString()) + text(QString());
    // 未指定 is display text; the beam's category is stored empty.
    const QByteArray expected = composite(
        "CRootFolder", 1, rootData(),
        {composite("CElmntStlStct60", 3, element2Data(u"梁"_s, 2, QString()) + text(QString()) + noSupplement + dword(0),
                   {record("CSSResult60", 4, row9Data), record("CSSResult60", 4, row10Data)}),
         composite("CElmntStlStct60", 3, element2Data(u"柱"_s, 1, u"钢柱"_s) + text(u"120"_s) + noSupplement + dword(0),
                   {record("CSSResult60", 4, row35Data)})});
    EXPECT_EQ(storeRoot(), expected);

    // Read again: the same bytes, and the root folder is 1 again.
    ELEMENT::CProjectBody::EmptyModel();
    readRoot(expected);
    EXPECT_EQ(ELEMENT::CTreeHolder::Singleton().GetRoot()->GetId(), 1u);
    EXPECT_EQ(storeRoot(), expected);
}
