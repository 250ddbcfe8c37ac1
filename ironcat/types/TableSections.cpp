/*
 * Gives sections an area per metre looked up by specification name in a table that is saved with
 * the object. Storing writes the specifications and then the table; loading reads them in that
 * order, or fills the table from the class's built-in entries for records of schema 1. One section
 * class first tries to calculate the area from the numbers in the name and falls back on the
 * table. A macro supplies each concrete class with its name, symbol, built-in entries and serial
 * support.
 */
#include "ironcat/types/TableSections.h"

#include "corestone/services/SplitStr.h"
#include "platform/archive/CArchive.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

QString CAreaTableShpType::GetAreaRatio(const QString& specName) const
{
    QString area;
    // The lookup needs the full name as it stands in the table. A missing entry yields "0", so
    // callers that convert the text get an area of zero and no error.
    return m_table.Lookup(specName, area) ? area : u"0"_s;
}

void CAreaTableShpType::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        CStlMatShpType::Serialize(ar);
        m_table.Serialize(ar);
        return;
    }
    const unsigned schema = ar.GetObjectSchema();
    // Checked before any content is read, so a record of an unknown schema throws while the
    // specifications and the table are still unchanged.
    if (schema != 1 && schema != 2)
        throw std::overflow_error("未知材料格式");
    CStlMatShpType::Serialize(ar);
    // The table is read into a local first: if reading it throws, m_table keeps its former
    // entries, although the specifications have been loaded by then.
    platform::CMapStringToString table;
    if (schema == 2) {
        table.Serialize(ar);
    } else {
        // Schema 1 records end after the specifications, so reading a table here would run into
        // the data that follows.
        for (const Entry& entry : BuiltinEntries())
            table.SetAt(QString::fromUtf16(entry.name), QString::fromUtf16(entry.area));
    }
    // Emptied before copying, because SetAt only adds or replaces single keys and entries of the
    // former table would otherwise remain.
    m_table.RemoveAll();
    for (auto it = table.entries().constBegin(); it != table.entries().constEnd(); ++it)
        m_table.SetAt(it.key(), it.value());
}

// BuiltinEntries is pure virtual in this class, so this must be called on a fully constructed
// object of a derived class and not from this class's constructor.
void CAreaTableShpType::UseBuiltinAreaTable()
{
    m_table.RemoveAll();
    for (const Entry& entry : BuiltinEntries())
        m_table.SetAt(QString::fromUtf16(entry.name), QString::fromUtf16(entry.area));
}

QString CCShapeIron::GetAreaRatio(const QString& specName) const
{
    const std::vector<double> d = misc::CSplitStr::GetVal(specName);
    // The calculation goes before the table, even for a name the table holds. The numbers 160, 60,
    // 20 and 3 give (160 + 2 * (60 + 20)) * 0.002 = 0.64; the fourth must be present but does not
    // enter the result. Any other count of numbers leads to the table.
    if (d.size() == 4)
        return platform::shownNumberText((d[0] + 2 * (d[1] + d[2])) * 0.002);
    return CAreaTableShpType::GetAreaRatio(specName);
}

// A table section: its run-time class, name, symbol and built-in table.
#define IRONCAT_DEFINE_TABLE_SECTION(ClassName, NameText, SymbolText, ...)                          \
    PLATFORM_IMPLEMENT_SERIAL(ClassName, CStlMatShpType, platform::VERSIONABLE_SCHEMA | 2)         \
    QString ClassName::GetName() const { return QString::fromUtf16(NameText); }                    \
    QString ClassName::GetSymbol() const { return QString::fromUtf16(SymbolText); }                \
    std::vector<CAreaTableShpType::Entry> ClassName::BuiltinEntries() const { return __VA_ARGS__; }

// These entries are used only for schema 1 records and by UseBuiltinAreaTable; a schema 2 record
// brings its own table, so changing a number here does not reach it. Keys must equal the
// specification names in full: "14a(6)" is found, "14a" is not in this table. The areas are texts
// in m2/m. The commas inside the braces split the list into several macro arguments, which
// __VA_ARGS__ joins again. The serial base is CStlMatShpType because CAreaTableShpType declares no
// serial support of its own.
IRONCAT_DEFINE_TABLE_SECTION(CSlotIron, u"槽钢", u"2", {
    {u"5", u"0.248"}, {u"6.3", u"0.286"}, {u"6.5", u"0.29"}, {u"8", u"0.332"},
    {u"10", u"0.392"}, {u"12", u"0.452"}, {u"12.6", u"0.464"}, {u"14a(6)", u"0.512"},
    {u"14b(8)", u"0.52"}, {u"16a(6.5)", u"0.572"}, {u"16b(8.5)", u"0.58"}, {u"18a(7)", u"0.632"},
    {u"18b(9)", u"0.64"}, {u"20a(7)", u"0.692"}, {u"20b(9)", u"0.7"}, {u"22a(7)", u"0.74"},
    {u"22b(9)", u"0.756"}, {u"24a(7)", u"0.792"}, {u"24b(9)", u"0.8"}, {u"24c(11)", u"0.808"},
    {u"25a(7)", u"0.812"}, {u"25b(9)", u"0.82"}, {u"25c(11)", u"0.828"}, {u"27a(7.5)", u"0.868"},
    {u"27b(9.5)", u"0.876"}, {u"27c(11.5)", u"0.884"}, {u"28a(7.5)", u"0.888"}, {u"28b(9.5)", u"0.896"},
    {u"28c(11.5)", u"0.904"}, {u"30a(7.5)", u"0.94"}, {u"30b(9.5)", u"0.948"}, {u"30c(11.5)", u"0.956"},
    {u"32a(8)", u"0.992"}, {u"32b(10)", u"1.0"}, {u"32c(12)", u"1.008"}, {u"33a(8)", u"1.02"},
    {u"33b(10)", u"1.028"}, {u"33c(12)", u"1.036"}, {u"35(9)", u"1.068"}, {u"36a(9)", u"1.104"},
    {u"36b(11)", u"1.112"}, {u"36c(13)", u"1.12"}, {u"40a(10.5)", u"1.2"}, {u"40b(12.5)", u"1.208"},
    {u"40c(14.5)", u"1.216"},
})

IRONCAT_DEFINE_TABLE_SECTION(CIshapedIron, u"I字钢", u"3", {
    {u"10", u"0.472"}, {u"12", u"0.532"}, {u"12.6", u"0.548"}, {u"14", u"0.6"},
    {u"16", u"0.672"}, {u"18", u"0.736"}, {u"20a(7)", u"0.8"}, {u"20b(9)", u"0.808"},
    {u"22a(7.5)", u"0.88"}, {u"22b(9.5)", u"0.888"}, {u"24a(8)", u"0.944"}, {u"24b(10)", u"0.952"},
    {u"25a(8)", u"0.964"}, {u"25b(10)", u"0.972"}, {u"27a(8.5)", u"1.028"}, {u"27b(10.5)", u"1.036"},
    {u"28a(8.5)", u"1.048"}, {u"28b(10.5)", u"1.056"}, {u"30a(9)", u"1.104"}, {u"30b(11)", u"1.112"},
    {u"30c(13)", u"1.12"}, {u"32a(9.5)", u"1.16"}, {u"32b(11.5)", u"1.168"}, {u"32c(13.5)", u"1.176"},
    {u"33a(9.5)", u"1.18"}, {u"33b(11.5)", u"1.188"}, {u"33c(13.5)", u"1.196"}, {u"36a(10)", u"1.264"},
    {u"36b(12)", u"1.272"}, {u"36c(14)", u"1.28"}, {u"40a(10.5)", u"1.368"}, {u"40b(12.5)", u"1.376"},
    {u"40c(14.5)", u"1.384"}, {u"45a(11.5)", u"1.5"}, {u"45b(13.5)", u"1.508"}, {u"45c(15.5)", u"1.516"},
    {u"50a(12)", u"1.632"}, {u"50b(14)", u"1.64"}, {u"50c(16)", u"1.648"}, {u"55a(12.5)", u"1.764"},
    {u"55b(14.5)", u"1.772"}, {u"55c(16.5)", u"1.78"}, {u"56a(12.5)", u"1.784"}, {u"56b(14.5)", u"1.792"},
    {u"56c(16.5)", u"1.8"}, {u"63a(13)", u"1.964"}, {u"63b(15)", u"1.972"}, {u"63c(17)", u"1.98"},
})

IRONCAT_DEFINE_TABLE_SECTION(CLightCshaped, u"轻C", u"6", {
    {u"5", u"0.228"}, {u"6.5", u"0.274"}, {u"8", u"0.32"}, {u"10", u"0.384"},
    {u"12", u"0.448"}, {u"14(58)", u"0.512"}, {u"14a(62)", u"0.528"}, {u"16(64)", u"0.576"},
    {u"16a(68)", u"0.592"}, {u"18(70)", u"0.64"}, {u"18a(74)", u"0.656"}, {u"20(76)", u"0.704"},
    {u"20a(80)", u"0.72"}, {u"22(82)", u"0.768"}, {u"22a(87)", u"0.788"}, {u"24(90)", u"0.84"},
    {u"24a(95)", u"0.86"}, {u"27", u"0.92"}, {u"30", u"1"}, {u"33", u"1.08"},
    {u"36", u"1.16"}, {u"40", u"1.26"},
})

IRONCAT_DEFINE_TABLE_SECTION(CLightIshaped, u"轻I", u"7", {
    {u"10", u"0.42"}, {u"12", u"0.496"}, {u"14", u"0.572"}, {u"16", u"0.644"},
    {u"18(5.1)", u"0.72"}, {u"18a", u"0.76"}, {u"20(5.2)", u"0.8"}, {u"20a", u"0.84"},
    {u"22(5.4)", u"0.88"}, {u"22a", u"0.92"}, {u"24(5.6)", u"0.94"}, {u"24a", u"0.98"},
    {u"27(6.0)", u"1.04"}, {u"27a", u"1.08"}, {u"30(6.5)", u"1.14"}, {u"30a", u"1.18"},
    {u"33", u"1.22"}, {u"36", u"1.3"}, {u"40", u"1.42"}, {u"45", u"1.54"},
    {u"50", u"1.68"}, {u"55", u"1.82"}, {u"60", u"1.96"}, {u"65", u"2.1"},
    {u"70(13)", u"2.24"}, {u"70a(15)", u"2.24"}, {u"70b(17.5)", u"2.24"},
})

IRONCAT_DEFINE_TABLE_SECTION(CCShapeIron, u"C型钢", u"10", {
    {u"5", u"0.248"}, {u"6.3", u"0.286"}, {u"6.5", u"0.29"}, {u"8", u"0.332"},
    {u"10", u"0.392"}, {u"12", u"0.452"}, {u"12.6", u"0.464"}, {u"14a", u"0.512"},
    {u"14b", u"0.52"}, {u"16a", u"0.572"}, {u"16", u"0.58"}, {u"18a", u"0.632"},
    {u"18", u"0.64"}, {u"20a", u"0.692"}, {u"20", u"0.68"}, {u"22a", u"0.748"},
    {u"22", u"0.756"}, {u"24a", u"0.792"}, {u"24b", u"0.8"}, {u"24c", u"0.808"},
    {u"25a", u"0.812"}, {u"25b", u"0.82"}, {u"25c", u"0.828"}, {u"27a", u"0.868"},
    {u"27b", u"0.876"}, {u"27c", u"0.884"}, {u"28a", u"0.888"}, {u"28b", u"0.896"},
    {u"28c", u"0.904"}, {u"30a", u"0.94"}, {u"30b", u"0.948"}, {u"30c", u"0.956"},
    {u"32a", u"0.992"}, {u"32b", u"1"}, {u"32c", u"1.008"}, {u"36a", u"1.104"},
    {u"36b", u"1.112"}, {u"36c", u"1.12"}, {u"40a", u"1.2"}, {u"40b", u"1.208"},
    {u"40c", u"1.216"},
})

IRONCAT_DEFINE_TABLE_SECTION(CLightRailSlotIron, u"轻轨槽钢", u"12", {
    {u"5", u"0.228"}, {u"6.5", u"0.274"}, {u"8", u"0.32"}, {u"10", u"0.384"},
    {u"12", u"0.448"}, {u"14", u"0.512"}, {u"14a", u"0.528"}, {u"16", u"0.576"},
    {u"16a", u"0.592"}, {u"18", u"0.64"}, {u"18a", u"0.656"}, {u"20", u"0.704"},
    {u"20a", u"0.72"}, {u"22", u"0.768"}, {u"22a", u"0.788"}, {u"24", u"0.84"},
    {u"24a", u"0.86"}, {u"27", u"0.92"}, {u"30", u"1"}, {u"33", u"1.08"},
    {u"36", u"1.16"}, {u"40", u"1.26"},
})

IRONCAT_DEFINE_TABLE_SECTION(CLightRail, u"轻轨", u"25", {
    {u"9", u"0.318"}, {u"12", u"0.356"}, {u"15", u"0.403"}, {u"22", u"0.476"},
    {u"30", u"0.552"},
})

IRONCAT_DEFINE_TABLE_SECTION(CCraneRail, u"起重机钢轨", u"26", {
    {u"QU70", u"0.62"}, {u"QU80", u"0.68"}, {u"QU100", u"0.8"}, {u"QU120", u"0.92"},
})
