// Rows, the list host and number texts: no widgets involved.
#include "traitboard/model/MyPropertyHost.h"
#include "traitboard/model/NumberValue.h"
#include "traitboard/model/PropList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PropInfo, RowsKeepTheirTexts)
{
    // The double goes through the numeric constructor, which is why the text is "2.5" and the
    // callback is null.
    const CPropInfo count(u"个数"_s, 2.5, u"件数"_s, CPropInfo::number, true);
    EXPECT_EQ(count.GetValue(), u"2.5"_s);
    EXPECT_EQ(count.GetCallback(), nullptr);
    CPropInfo copy = count;
    EXPECT_EQ(copy.GetName(), u"个数"_s);
    EXPECT_EQ(copy.GetComment(), u"件数"_s);
    EXPECT_EQ(copy.GetType(), CPropInfo::number);
    // Text rows keep their value exactly as given, so the comma in "1,234" survives.
    copy = CPropInfo(u"合计"_s, u"1,234"_s, QString(), CPropInfo::text, nullptr, false);
    EXPECT_EQ(copy.GetValue(), u"1,234"_s);
    EXPECT_FALSE(copy.IsEditable());
    // Pins the three-digit exponent of platform::formatText, where the usual C output on Linux
    // would be "1e+07".
    EXPECT_EQ(CPropInfo(u"x"_s, 1e7, QString(), CPropInfo::number, true).GetValue(), u"1e+007"_s);
}

namespace {

// Rows 0 and 1 are editable and row 2 is read-only, so index 3 is the first one out of range. The
// count 2.0 is stored as the text "2", which the same-value check relies on.
std::vector<CPropInfo> componentRows()
{
    return {CPropInfo(u"名称"_s, u"柱"_s, u"构件名称"_s, CPropInfo::text, nullptr, true),
            CPropInfo(u"个数"_s, 2.0, u"构件个数"_s, CPropInfo::number, true),
            CPropInfo(u"质量(kg)"_s, u"12.50"_s, u"质量汇总"_s, CPropInfo::text, nullptr, false)};
}

QStringList values(IPropertyHost& host)
{
    // Asks the host afresh on each call, since the list holds copies that later changes don't
    // reach.
    EPropList list;
    host.GetProperties(list);
    QStringList result;
    for (std::size_t i = 0; i < list.size(); ++i)
        result << list.at(i).GetValue();
    return result;
}

} // namespace

TEST(PropertyHost, TakesChangedValuesOfEditableRowsOnly)
{
    CMyPropertyHost host(componentRows());
    EXPECT_TRUE(host.GetLastChangeProp().GetName().isEmpty());
    EXPECT_TRUE(host.IsPropertyEnabled(0));
    EXPECT_FALSE(host.IsPropertyEnabled(2));
    EXPECT_FALSE(host.IsPropertyEnabled(3));

    EXPECT_FALSE(host.PropertyChanging(2, u"0"_s)) << "a read-only row";
    EXPECT_FALSE(host.PropertyChanging(3, u"0"_s)) << "no such row";
    EXPECT_FALSE(host.PropertyChanging(1, u"2"_s)) << "the same value";
    // None of the three refusals may touch the rows or the remembered change.
    EXPECT_EQ(values(host), (QStringList{u"柱"_s, u"2"_s, u"12.50"_s}));
    EXPECT_TRUE(host.GetLastChangeProp().GetName().isEmpty());

    EXPECT_TRUE(host.PropertyChanging(1, u"3.5"_s));
    EXPECT_TRUE(host.PropertyChanging(0, u"梁"_s));
    // Row 1 changed first and row 0 after it, so the last change must be row 0, complete with its
    // comment.
    const CPropInfo last = host.GetLastChangeProp();
    EXPECT_EQ(last.GetName(), u"名称"_s);
    EXPECT_EQ(last.GetValue(), u"梁"_s);
    EXPECT_EQ(last.GetComment(), u"构件名称"_s);
    EXPECT_EQ(values(host), (QStringList{u"梁"_s, u"3.5"_s, u"12.50"_s}));
    EXPECT_TRUE(values(*std::make_unique<CMyPropertyHost>()).isEmpty());
}

TEST(PropertyHost, TellsItsWatchersWhenDestroyed)
{
    // Declared outside the inner block so that the counters can still be read after the host is
    // destroyed.
    struct Watcher : IPropertyHostWatcher {
        int told = 0;
        void PropertyHostDestroyed() override { ++told; }
    } shown, detached;
    {
        CMyPropertyHost host(componentRows());
        host.AddWatcher(&shown);
        // Added twice on purpose: the host keeps one entry, so the count below is 1 and not 2.
        host.AddWatcher(&shown);
        host.AddWatcher(&detached);
        host.RemoveWatcher(&detached);
        // Copying a host leaves its watchers behind. The copy is destroyed before the host, and
        // would raise the count to 2 if it had taken them along.
        const CMyPropertyHost copy(host);
    }
    EXPECT_EQ(shown.told, 1);
    EXPECT_EQ(detached.told, 0);
}

TEST(NumberRowText, KeepsTheNumberTheUserTyped)
{
    // The pattern turns down "1e" for its missing exponent digits and "." for having no digit at
    // all. "1e999" matches the pattern and is refused only because its value is not finite. "-0"
    // becomes plain zero before it is formatted, so no sign is left.
    const struct {
        const char16_t* typed;
        const char16_t* kept; // null: not a number
    } cases[] = {
        {u"2.50", u"2.5"},       {u" 3 ", u"3"},          {u"+4", u"4"},
        {u"-0", u"0"},           {u".5", u"0.5"},         {u"7.", u"7"},
        {u"1e3", u"1000"},       {u"1234567.5", u"1234567.5"}, {u"0.1", u"0.1"},
        {u"1e-7", u"1e-007"},    {u"", nullptr},          {u"abc", nullptr},
        {u"1,5", nullptr},       {u"1e", nullptr},        {u"2*3", nullptr},
        {u"1e999", nullptr},     {u".", nullptr},         {u"--1", nullptr},
    };
    for (const auto& c : cases) {
        const auto kept = traitboard::numberRowText(QString::fromUtf16(c.typed));
        // An accepted text is compared through value_or, so an unexpected refusal shows up as
        // "(none)" in the failure instead of reading an empty optional.
        if (c.kept)
            EXPECT_EQ(kept.value_or(u"(none)"_s), QString::fromUtf16(c.kept)) << QString::fromUtf16(c.typed).toStdString();
        else
            EXPECT_FALSE(kept) << QString::fromUtf16(c.typed).toStdString();
    }
}
