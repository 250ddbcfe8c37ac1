// The delivered drawings: one per group of the delivered formula file and per formula type,
// each read by the run-time control, with a variable text for every variable of its formulas.
#include "IroncatTestSupport.h"
#include "ironcat/types/FormulaTypes.h"

#include "formwell/model/FormuTargets.h"
#include "formwell/model/FormulaMng.h"
#include "formwell/model/MerovastSysDir.h"
#include "include/INameValMap.h"
#include "plotpad/widgets/RtPldCtrl.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {


// Collects the variable names a formula puts into a parameter grid.
struct NameCollector : formu::IFormuParamGrid {
    // Reads the cells in steps of three with the name in the second place, so six cells give the
    // names at 1 and 4; the set drops repeats.
    void FillText(const QStringList& cells, int, int) override
    {
        for (qsizetype i = 1; i < cells.size(); i += 3)
            names.insert(cells[i]);
    }
    std::set<QString> names;
};

// Records every name the drawing asks about.
struct AskedNames : INameValMap {
    bool IsVarExist(const QString& name) const override
    {
        // Answering false to every question gives the drawing no value to show, yet the name is
        // noted first. The method is const in the interface, hence the mutable set.
        asked.insert(name);
        return false;
    }
    QString GetVarVal(const QString&) const override { return QString(); }
    void SetVarVal(const QString&, const QString&) override {}
    mutable std::set<QString> asked;
};

// Lets the formula parser itself list the variables by filling a grid, so this test needs no
// parser of its own. Names are merged into what the set already holds.
void addVariables(std::set<QString>& into, const QString& expression)
{
    NameCollector collector;
    formu::CFormu(QString(), expression, QString()).FillGrid(&collector, {});
    into.insert(collector.names.begin(), collector.names.end());
}

// Drawing name -> the variables of every formula that shows it.
std::map<QString, std::set<QString>> expectedDrawings()
{
    std::map<QString, std::set<QString>> drawings;
    const QString sys = CMerovastSysDir::Singleton().GetDir();
    QDir().mkpath(sys);
    // QFile::copy refuses to overwrite, so a file left by an earlier run has to go first.
    QFile::remove(sys + u"常用公式.txt"_s);
    EXPECT_TRUE(QFile::copy(ironcattest::kSystemFolder + u"常用公式.txt"_s, sys + u"常用公式.txt"_s));
    formu::CFormulaMng::Reset();
    const auto& library = formu::CFormulaMng::Singleton();
    for (const QString& group : library.GetEntityNames()) {
        const formu::CEntity* entity = library.FindEntity(group);
        // Makes the entry even for a group without formulas; such a group still demands a drawing
        // and then fails the check for empty variables.
        auto& variables = drawings[group];
        for (std::size_t i = 0; i < entity->GetCount(); ++i)
            addVariables(variables, entity->GetAt(i)->GetExpression());
    }
    // The names are held as strings in the map by now, so nothing below needs the library or its
    // entities after this reset.
    formu::CFormulaMng::Reset();

    const std::pair<QString, QString> types[] = {
        {u"C型钢"_s, u"10"_s}, {u"焊接H型钢"_s, u"30"_s}, {u"钢管"_s, u"5"_s}, {u"Z型钢"_s, u"31"_s}, {u"钢板"_s, u"4"_s}};
    for (const auto& [name, symbol] : types) {
        const VL_MAT::CFormulaType* type = VL_MAT::CFormulaTypeLib::GetObj().Find(name, symbol);
        // A fatal assertion cannot be used in a function that returns a value, so a missing type
        // is reported and then skipped by hand.
        EXPECT_NE(type, nullptr) << name.toStdString();
        if (!type)
            continue;
        // A type named like a group shares its entry, and the one drawing must then serve the
        // variables of both.
        auto& variables = drawings[type->GetName()];
        for (int kind : {0, 1})
            if (const CFormula* formula = type->Find(kind))
                addVariables(variables, formula->m_formula);
    }
    return drawings;
}

} // namespace

TEST(DeliveredDrawings, EveryGroupAndFormulaTypeHasADrawingWithItsVariables)
{
    const auto expected = expectedDrawings();
    // Without a lower bound, an empty library and an empty drawing folder would agree and the test
    // would pass on nothing.
    ASSERT_GE(expected.size(), 22u);

    std::set<QString> delivered;
    // Four characters are the length of ".pld": "钢管.pld" is compared as "钢管".
    for (const QString& file : QDir(ironcattest::kSystemFolder + u"图形"_s).entryList({u"*.pld"_s}, QDir::Files))
        delivered.insert(file.chopped(4));
    std::set<QString> wanted;
    for (const auto& entry : expected)
        wanted.insert(entry.first);
    EXPECT_EQ(delivered, wanted) << "one drawing per group and formula type, and no other";

    QWidget host;
    for (const auto& [name, variables] : expected) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(variables.empty()) << "every delivered formula has variables";
        CRtPldCtrl control;
        ASSERT_TRUE(control.Create(&host, 1, QRect(0, 0, 242, 279)));
        control.Load(ironcattest::kSystemFolder + u"图形/"_s + name + u".pld"_s);
        // A new recorder for each drawing, so a name asked by the previous one cannot hide a
        // missing text here. Names asked beyond the expected ones are no failure.
        AskedNames map;
        control.Init(&map);
        for (const QString& variable : variables)
            EXPECT_TRUE(map.asked.count(variable)) << "no variable text " << variable.toStdString();
    }
}
