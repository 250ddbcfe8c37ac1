/*
 * Checks how template files, with a [参数] section of parameters and a [结果] section of rows, become
 * components. A test writes a template into the program folder, has CreateObj build the component
 * from it, then reads parameter names, row cells and mass back. A recording UI plays the user: it
 * answers the template choice from a preset field and collects messages, which must be gone by the
 * end of a test. The last fixture runs the same path over the delivered templates instead of
 * handwritten ones.
 */
#include "RowsTestSupport.h"
#include "ironcat/tests/MatLibSupport.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/templates/ElementTemplate.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using ELEMENT::kxElementTemplate;

namespace templatetest {

using namespace rowtest;

// Answers the template choice with `choice` and keeps the names it was offered.
class TemplateChoiceUI : public RecordingUI {
public:
    // One entry is added per call, even for an empty list, so a test can count the questions as
    // well as read the names.
    QString ChooseElementTemplate(const QStringList& names) override
    {
        offered << names;
        return choice;
    }
    QList<QStringList> offered;
    QString choice;
};

// Holds the scripted UI for the tests. A message that a test provokes must be taken out of
// choiceUi.messages by that test, or TearDown fails it.
class ElementTemplates : public RowFixture {
protected:
    void SetUp() override
    {
        RowFixture::SetUp();
        // Installed after the base set-up, so that this UI is the one in force when the test body
        // runs.
        VL_RESULT::ILedgerbookUI::Install(&choiceUi);
    }
    void TearDown() override
    {
        EXPECT_TRUE(choiceUi.messages.isEmpty()) << choiceUi.messages.join(u'\n').toStdString();
        RowFixture::TearDown();
    }

    static QStringList rowCells(const CElmntStlStct60& component, int row)
    {
        QStringList cells;
        component.ResultAt(row)->GetAllResult(cells);
        // Keeps the first nine cells at most. The tests rely on index 1 being the row's name, 2
        // the kind of section, 3 its size and 4 the material.
        return cells.mid(0, 9);
    }
    static QStringList paramNames(const CElmntStlStct60& component)
    {
        QStringList names;
        for (int i = 0; i < component.GetParams()->GetCount(); ++i)
            names << component.GetParams()->At(i)->GetName();
        return names;
    }

    ironcattest::ProgramFolder program;
    TemplateChoiceUI choiceUi;
};

TEST_F(ElementTemplates, FieldsAreLiteralsOrFollowTheParameters)
{
    // The four lists run in parallel: entry 0 of each gives L, 6000, 长度, mm, and entry 1 gives T,
    // 12, 厚, mm. A shifted list would bind values to the wrong names.
    const ELEMENT::CalcPropAryPtr params = ELEMENT::CElmntCalcPropAry::FromTemplate(
        {u"L"_s, u"T"_s}, {u"6000"_s, u"12"_s}, {u"长度"_s, u"厚"_s}, {u"mm"_s, u"mm"_s});
    struct Case {
        QString field;
        QString asString;
        QString asFormula;
    };
    // A field in quotes is a literal and loses them; other text is a formula. T with value 12
    // becomes a binding that holds both formula and value. The two functions part ways on a plain
    // 2: DoVarString2 still writes a binding, while DoVarString returns the bare text.
    const Case cases[] = {
        {u"\"梁\""_s, u"梁"_s, u"梁"_s},
        {u"T"_s, u"CRstPropVarStr$T$12"_s, u"CFormuVarString$T$12"_s},
        {u"\"HN300*150\""_s, u"HN300*150"_s, u"HN300*150"_s},
        {u"\""_s, QString(), QString()},
        {QString(), QString(), QString()},
        // A quote inside is no literal: a formula that does not evaluate.
        {u"\"a\"b\""_s, u"CRstPropVarStr$\"a\"b\"$0"_s, u"a\"b"_s},
        {u"2"_s, u"CRstPropVarStr$2$2"_s, u"2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(kxElementTemplate::DoVarString2(c.field, params.get()), c.asString);
        EXPECT_EQ(kxElementTemplate::DoVarString(c.field, *params), c.asFormula);
    }
    // The parameter is replaced as text and the arithmetic is left standing: the last part reads
    // 6000*2/1000, not 12.
    EXPECT_EQ(kxElementTemplate::DoVarString(u"L*2/1000"_s, *params), u"CFormuVarString$L*2/1000$6000*2/1000"_s);
}

TEST_F(ElementTemplates, ParameterAndResultLinesAsFilesGiveThem)
{
    // A row line needs seven fields. Here they are four quoted texts, the length formula L/1000,
    // an empty field and the count, which may be quoted too.
    const QString beam = u"\"梁\",\"角钢\",\"L50×5\",\"Q235\",L/1000,,\"2\""_s;
    // 150 characters, long enough to show a value that is cut off while being read.
    const QString longName(150, u'长');
    struct Case {
        const char* label;
        QString params;
        QString results;
        QStringList names;
        QStringList rowNames;
    };
    // Parameters and results treat a wrong field count differently. A parameter line with three
    // fields stops the list, so the good C2 after it is lost; a result line with six or eight is
    // passed over and J3 is still read. An empty key stops either list.
    const Case cases[] = {
        {"an empty key ends the parameters", u"C1=L,长度,6000,mm\nC2=\nC3=n,件数,2,个"_s, u"J1="_s + beam,
         {u"L"_s}, {u"梁"_s}},
        {"three fields end the parameters", u"C1=L,长度,6000\nC2=n,件数,2,个"_s, QString(), {}, {}},
        {"an empty name ends the parameters", u"C1=,长度,6000,mm\nC2=n,件数,2,个"_s, QString(), {}, {}},
        {"an empty unit is a field", u"C1=L,长度,6000,\nC2=n,件数,2,个"_s, u"J1="_s + beam, {u"L"_s, u"n"_s},
         {u"梁"_s}},
        {"six and eight fields are skipped", u"C1=L,长度,6000,mm"_s,
         u"J1=\"a\",\"角钢\",\"L50×5\",\"Q235\",1,2\nJ2=\"b\",\"角钢\",\"L50×5\",\"Q235\",1,,2,3\nJ3="_s + beam,
         {u"L"_s}, {u"梁"_s}},
        {"an empty count formula is a field", u"C1=L,长度,6000,mm"_s,
         u"J1=\"柱\",\"角钢\",\"L50×5\",\"Q235\",L/1000,,"_s, {u"L"_s}, {u"柱"_s}},
        {"an empty key ends the results", u"C1=L,长度,6000,mm"_s, u"J1="_s + beam + u"\nJ2=\nJ3="_s + beam,
         {u"L"_s}, {u"梁"_s}},
        {"long values are read whole", u"C1=L,"_s + longName + u",6000,mm"_s,
         u"J1=\""_s + longName + u"\",\"角钢\",\"L50×5\",\"Q235\",L/1000,,2"_s, {u"L"_s}, {longName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case overwrites the same file, so CreateObj has to read it afresh; a result kept by
        // name would repeat the first case.
        writeTemplate(u"模板"_s, u"[参数]\n"_s + c.params + u"\n[结果]\n"_s + c.results + u'\n');
        const std::unique_ptr<CElmntStlStct60> component = kxElementTemplate::Singleton().CreateObj(u"模板"_s);
        ASSERT_TRUE(component);
        EXPECT_EQ(component->GetPlainName(), u"模板"_s);
        EXPECT_EQ(paramNames(*component), c.names);
        QStringList rowNames;
        for (int i = 0; i < component->ChildCount(); ++i)
            rowNames << rowCells(*component, i)[1];
        EXPECT_EQ(rowNames, c.rowNames);
    }
}

TEST_F(ElementTemplates, ARowFromATemplateFollowsTheParameters)
{
    writeTemplate(u"角钢支撑"_s, u"[参数]\nC1=L,长度,6000,mm\nC2=n,件数,2,个\n"
                                 u"[结果]\nJ1=\"支撑\",\"角钢\",\"L50×5\",\"Q235\",L/1000,,n\n"_s);
    const std::unique_ptr<CElmntStlStct60> component = kxElementTemplate::Singleton().CreateObj(u"角钢支撑"_s);
    ASSERT_EQ(component->ChildCount(), 1);
    EXPECT_EQ(paramNames(*component), (QStringList {u"L"_s, u"n"_s}));
    EXPECT_EQ(component->GetParams()->At(0)->GetDescription(), u"长度"_s);
    EXPECT_EQ(rowCells(*component, 0).mid(1, 4), (QStringList {u"支撑"_s, u"角钢"_s, u"L50×5"_s, u"Q235"_s}));
    // The length is 6000/1000 = 6 and the count n is 2, so the mass is 7.85 * 6 * 2 = 94.2.
    EXPECT_DOUBLE_EQ(component->ResultAt(0)->GetValueOfKind(CStatType(0)), 7.85 * 6 * 2);

    // SetValueByName returns the changed parameters, which must be handed back through SetParams.
    // The existing row then follows without a rebuild: 3000/1000 = 3 halves the mass to 47.1.
    component->SetParams(component->GetParams()->SetValueByName(u"L"_s, u"3000"_s));
    EXPECT_DOUBLE_EQ(component->ResultAt(0)->GetValueOfKind(CStatType(0)), 7.85 * 3 * 2);
}

TEST_F(ElementTemplates, EveryParameterValueOfATemplateReachesItsCells)
{
    for (const ParameterValue& p : kParameterValues) {
        // The length field is L itself and the count is 1, so the typed value reaches the mass
        // without any scaling in the template.
        writeTemplate(u"长度"_s, u"[参数]\nC1=L,长度,"_s + p.typed +
                                     u",m\n[结果]\nJ1=\"支撑\",\"角钢\",\"L50×5\",\"Q235\",L,,1\n"_s);
        const std::unique_ptr<CElmntStlStct60> component = kxElementTemplate::Singleton().CreateObj(u"长度"_s);
        ASSERT_EQ(component->ChildCount(), 1);
        expectNear(component->ResultAt(0)->GetValueOfKind(CStatType(0)), p.mass, p.typed);
        // A bound cell takes the value as a text that reads back as it.
        const QString bound = kxElementTemplate::DoVarString2(u"L"_s, component->GetParams().get());
        EXPECT_EQ(bound, u"CRstPropVarStr$L$"_s + p.typed);
    }
}

TEST_F(ElementTemplates, ComponentsKeepParametersAndBindingsThroughStoring)
{
    // The fourth field, k, has no quotes, so that cell is bound to the parameter. Fields count
    // from 0, which is why its formula is looked up at index 3 below.
    writeTemplate(u"绑定"_s, u"[参数]\nC1=k,类型,0,\n[结果]\nJ1=\"连接\",\"角钢\",\"L50×5\",k,6,,2\n"_s);
    const std::unique_ptr<CElmntStlStct60> component = kxElementTemplate::Singleton().CreateObj(u"绑定"_s);
    ASSERT_EQ(component->ChildCount(), 1);
    auto* row = dynamic_cast<CSSResult60*>(component->ResultAt(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetBindings()->GetFormula(3), u"k"_s);

    std::unique_ptr<ELEMENT::CEleAndRstBase> readRow = readAndUpgrade(u"CSSResult60"_s, stored(*row));
    auto* reread = dynamic_cast<CSSResult60*>(readRow.get());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->GetBindings()->GetFormula(3), u"k"_s);
    // Storing the reread row must give the same content as the first time, which also covers
    // whatever the formula check above does not look at.
    EXPECT_EQ(stored(*reread), stored(*row));

    std::unique_ptr<ELEMENT::CEleAndRstBase> readComponent =
        readAndUpgrade(u"CElmntStlStct60"_s, stored(*component));
    auto* again = dynamic_cast<CElmntStlStct60*>(readComponent.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(paramNames(*again), QStringList {u"k"_s});
    EXPECT_EQ(again->GetPlainName(), u"绑定"_s);
}

TEST_F(ElementTemplates, NamesComeInNameOrderAndTheChoiceIsTheUsers)
{
    EXPECT_TRUE(kxElementTemplate::Singleton().FindTemplateFiles().isEmpty());
    // With no templates the user is still asked, with an empty list, and the empty answer comes
    // back as it is.
    EXPECT_EQ(kxElementTemplate::Singleton().ShowParamSelDlg(), QString());
    EXPECT_EQ(choiceUi.offered, QList<QStringList> {QStringList {}});

    for (const QString& name : {u"b梁"_s, u"A柱"_s, u"a板"_s, u"C撑"_s})
        writeTemplate(name, u"[参数]\n"_s);
    // A file without the ini ending lies in the same folder and must not be offered.
    ASSERT_TRUE(testsupport::writeFile(kxElementTemplate::Singleton().GetTemplateFolder() + u"说明.txt"_s, "x"));
    choiceUi.choice = u"C撑"_s;
    EXPECT_EQ(kxElementTemplate::Singleton().ShowParamSelDlg(), u"C撑"_s);
    // Case does not count in the order: a板 and A柱 tie on the letter and the next character
    // decides. A plain comparison by code would put A柱 and C撑 ahead of a板.
    EXPECT_EQ(choiceUi.offered.last(), (QStringList {u"a板"_s, u"A柱"_s, u"b梁"_s, u"C撑"_s}));
}

TEST_F(ElementTemplates, AMissingTemplateIsReportedAndGivesAnEmptyComponent)
{
    const std::unique_ptr<CElmntStlStct60> component = kxElementTemplate::Singleton().CreateObj(u"没有"_s);
    ASSERT_TRUE(component);
    EXPECT_EQ(component->GetPlainName(), u"没有"_s);
    EXPECT_EQ(component->ChildCount(), 0);
    EXPECT_TRUE(component->GetParams()->IsEmpty());
    // Taking the messages out leaves the list empty for the check in TearDown, which would
    // otherwise fail this expected report.
    const QStringList messages = std::exchange(choiceUi.messages, {});
    ASSERT_EQ(messages.size(), 1);
    // Just the start and the end are compared, because the folder between them depends on where
    // the program folder lies.
    EXPECT_TRUE(messages[0].startsWith(u"不能打开构件模板文件 "_s)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(u"没有.ini"_s)) << messages[0].toStdString();
}

// The delivered templates against the delivered system library.
class DeliveredTemplates : public ElementTemplates {
protected:
    void SetUp() override
    {
        ElementTemplates::SetUp();
        const QString library = QString::fromUtf8(MEROVAST_SYS_LIBRARY);
        // A fatal failure in SetUp keeps the test body from running, so a missing library does not
        // show up as a string of failed rows.
        ASSERT_TRUE(testsupport::writeFile(program.systemFile(), testsupport::readFile(library)));
        const QDir delivered(QFileInfo(library).absolutePath() + u"/Template/Element"_s);
        const QString target = kxElementTemplate::Singleton().GetTemplateFolder();
        // QFile::copy does not create folders, so the target has to exist before the loop.
        ASSERT_TRUE(QDir().mkpath(target));
        deliveredNames = delivered.entryList({u"*.ini"_s}, QDir::Files, QDir::Name);
        for (const QString& file : deliveredNames)
            ASSERT_TRUE(QFile::copy(delivered.filePath(file), target + file));
        // Rows now look their specifications up through this object instead of whatever the base
        // set-up left in place.
        VL_RESULT::ISpecLookup::Install(&lookup);
    }
    QStringList deliveredNames;
    ironcattest::RecordingLog log;
    VL_RESULT::CIroncatSpecLookup lookup;
};

TEST_F(DeliveredTemplates, EveryRowFindsItsSpecification)
{
    const QStringList names = kxElementTemplate::Singleton().FindTemplateFiles();
    // Without this the loop below would pass on an empty folder without having checked anything.
    ASSERT_GE(names.size(), 2) << deliveredNames.join(u' ').toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<CElmntStlStct60> component = kxElementTemplate::Singleton().CreateObj(name);
        EXPECT_FALSE(component->GetParams()->IsEmpty());
        ASSERT_GT(component->ChildCount(), 0);
        for (int i = 0; i < component->ChildCount(); ++i) {
            const QStringList cells = rowCells(*component, i);
            EXPECT_FALSE(cells[2].isEmpty());
            EXPECT_FALSE(cells[3].isEmpty());
            EXPECT_FALSE(cells[4].isEmpty());
            // The mass is a product, so it is above zero only if the length and count formulas
            // came out above zero as well.
            EXPECT_GT(component->ResultAt(i)->GetValueOfKind(CStatType(0)), 0.0) << i;
        }
    }
}

} // namespace templatetest
