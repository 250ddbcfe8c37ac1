/*
 * Checks the report framework on a small project: the catalogue of six tables and its proxy, the
 * passes that walk the project tree, the sheet rows built from them, the report section of the
 * project file, and the report options. A pass hands the components, folders or items it meets to
 * a sink; the collectors below are such sinks, and what they record is compared with hand-computed
 * figures, directly or after being written to flat cell lists. Sinks are reached through
 * process-wide slots, and the options and the catalogue are singletons too, so the fixtures reset
 * shared state around each test.
 */
#include "RowsTestSupport.h"
#include "corestone/services/VorlinComAppDataDir.h"
#include "formwell/model/MerovastIni.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/StlStructEle.h"
#include "ledgerbook/reports/CalcSheets.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "ledgerbook/reports/SheetRows.h"
#include "ledgerbook/reports/ShowOtherRow.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace reportfwtest {

using namespace rowtest;

const QStringList kTableClasses = {u"CStlSTotalTbl"_s, u"CStlSDetailTbl"_s, u"CTypeTotalTbl"_s,
                                   u"CElementTbl"_s,   u"CTotalTblByGrade"_s, u"CFolderStatObj"_s};
const QStringList kTableTitles = {u"汇总表"_s, u"详细计算书"_s, u"按类别汇总表"_s,
                                  u"构件计算书"_s, u"按材质汇总表"_s, u"构件夹计算书"_s};

// A contents tree kept as a list of items; an item's handle is its position + 1.
class FakeContentsTree : public report::IContentsTree {
public:
    struct Node {
        QString text;
        int image, selectedImage, parent, data = -1;
        bool expanded = false;
    };
    Item InsertItem(const QString& text, int image, int selectedImage, Item parent) override
    {
        nodes.push_back({text, image, selectedImage, index(parent)});
        return handle(static_cast<int>(nodes.size()) - 1);
    }
    void SetItemData(Item item, int data) override { nodes[index(item)].data = data; }
    void SelectItem(Item item) override { selected = index(item); }
    Item GetSelectedItem() override { return handle(selected); }
    // Returns the first child in insertion order, or null when there is none. A null item decodes
    // to -1, the parent of top-level items, so it yields the first of those.
    Item GetChildItem(Item item) override
    {
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
            if (nodes[i].parent == index(item))
                return handle(i);
        return nullptr;
    }
    void Expand(Item item) override { nodes[index(item)].expanded = true; }

    // The offset of 1 keeps the null handle free: null decodes to -1, meaning no parent or no
    // selection, and -1 encodes to null again. SetItemData and Expand index nodes with the result
    // unchecked, so they need a handle that InsertItem returned.
    static int index(Item item) { return static_cast<int>(reinterpret_cast<std::intptr_t>(item)) - 1; }
    static Item handle(int i) { return reinterpret_cast<Item>(static_cast<std::intptr_t>(i + 1)); }

    std::vector<Node> nodes;
    int selected = -1;
};

// A detailed sheet's pass as the sheets make it: a component row, then the item rows of
// every row with a specification.
class DetailCollector : public IElementSink {
public:
    // Adds one heading row for the component, then lets each filled child add one record per
    // quantity kind. With mass and area, B1 of the sample project gives three rows: heading, mass,
    // area; its empty second child is skipped. i remains the child's position with skipped ones
    // counted, because it is passed on as the index within the component. next starts at 0, while
    // the written sheets show the first component as 1.
    void AddElement(ELEMENT::CEaRCps* component, const QString& name, int itemCount, double coef,
                    const CStatTypeArray& kinds) override
    {
        names << name;
        coefs.push_back(coef);
        rows.AddElementRow(next++, name, component, coef);
        for (int i = 0; i < itemCount; ++i)
            if (!component->ChildAt(i)->IsEmpty())
                component->ChildAt(i)->AddDetailRecords(component, i, coef, kinds, rows);
    }
    CSheetRowList rows;
    std::uint32_t next = 0;
    QStringList names;
    std::vector<double> coefs;
};

// Opens the base class's passes to the tests.
class PassTable : public CStatTblBase {
public:
    QString GetTitle() override { return {}; }
    void GetCols(report::CReportTblCols*) override {}
    int GetTotalRowCount() override { return 0; }
    void GetRows(int, int, std::vector<QString>*, std::vector<QString>*) override {}
    int GetRowCount() override { return 0; }
    int GetColCount() override { return 0; }
    QString GetClassName() override { return u"PassTable"_s; }
    using CStatTblBase::RunItemPass;
    using CStatTblBase::TotalFolders;
    using CStatTblBase::TotalSheets;
};

class FolderCollector : public IFolderSink {
public:
    void AddRow(ELEMENT::CEaRCps*, const QString& name, const CStatTypeAmountAry& amounts, bool hasSubFolders) override
    {
        // The flag prints as 1 or 0: the root gives an empty name and 1, as F1 lies under it,
        // while F1 gives 0, since a component is not a sub-folder.
        rows << QStringLiteral("%1|%2|%3").arg(name, amounts.GetMemo()).arg(hasSubFolders);
    }
    QStringList rows;
};

// The sample project: root / F1 (x2) / B1 (x3) with a typed row and an empty one, and
// root / B2 (x1) with one typed row; kinds mass and area.
class ReportFramework : public RowFixture {
protected:
    void SetUp() override
    {
        RowFixture::SetUp();
        ELEMENT::CProjectBody::EmptyModel();
        CReportTblOpt::Singleton() = CReportTblOpt();
        CReportTblOpt::Singleton().SetStatType({1, 1});
        setCurrentNode(nullptr);
        CReportCatalogue::Singleton();

        CRootFolder* root = ELEMENT::CTreeHolder::Singleton().GetRoot();
        f1 = new CElementFolder;
        f1->SetName(u"F1"_s);
        f1->SetCoef(2);
        root->InsertChild(f1, -1);
        b1 = new CStlStructEle2(u"B1"_s);
        b1->SetCoef(3);
        f1->InsertChild(b1, -1);
        // At 7.85 kg/m and 0.194 m2/m, 6 m x 2 pieces make 94.2 kg and 2.328 m2 for one B1; times
        // 2 x 3 that is 565.2 kg and 13.968 m2. B2 adds 2 m x 1 piece, or 15.7 kg and 0.388 m2.
        b1->InsertChild(typedRow(u"腹板"_s, u"Q235"_s, u"6"_s, u"2"_s, u"注"_s).release(), -1);
        b1->InsertChild(new CSSResult60, -1);
        b2 = new CStlStructEle2(u"B2"_s);
        root->InsertChild(b2, -1);
        b2->InsertChild(typedRow(u"板"_s, QString(), u"2"_s, u"1"_s, QString()).release(), -1);
    }
    void TearDown() override
    {
        setCurrentNode(nullptr);
        CReportTblOpt::Singleton() = CReportTblOpt();
        // A pass leaves the addresses of its sinks in these slots, and in the tests those sinks
        // are locals that no longer exist at this point. Clearing the slots keeps the next test
        // from reaching a dead object.
        for (auto slot : {vlSingleton::TYPE_TOTAL_A, vlSingleton::TYPE_TOTAL_B, vlSingleton::TYPE_TOTAL_VISITOR})
            vlSingleton::Singleton().Set(slot, nullptr);
        ELEMENT::CProjectBody::EmptyModel();
        RowFixture::TearDown();
    }
    // Columns 1 to 6 take name, type, specification, grade, formula and count, and column 8 the
    // memo. An empty grade, count or memo leaves its cell untouched instead of writing an empty
    // text. The caller owns the row until it releases it into InsertChild.
    static std::unique_ptr<CSSResult60> typedRow(const QString& name, const QString& grade, const QString& formula,
                                                 const QString& count, const QString& memo)
    {
        auto row = std::make_unique<CSSResult60>();
        row->SetCellText(0, 1, name);
        row->SetCellText(0, 2, u"角钢"_s);
        row->SetCellText(0, 3, u"L50×5"_s);
        if (!grade.isEmpty())
            row->SetCellText(0, 4, grade);
        row->SetCellText(0, 5, formula);
        if (!count.isEmpty())
            row->SetCellText(0, 6, count);
        if (!memo.isEmpty())
            row->SetCellText(0, 8, memo);
        return row;
    }
    // Copies the cells from row * width up to, but not including, (row + 1) * width, for example
    // 27 to 35 for row 3 of a nine-column sheet. The range is not checked here, so callers assert
    // the size of the list first.
    static std::vector<QString> cellsOfRow(const std::vector<QString>& cells, int row, int width)
    {
        return {cells.begin() + row * width, cells.begin() + (row + 1) * width};
    }

    CElementFolder* f1 = nullptr;
    CStlStructEle2* b1 = nullptr;
    CStlStructEle2* b2 = nullptr;
};

TEST_F(ReportFramework, TheCatalogueKeepsSixTablesInOrderAndTheProxyInSlotEleven)
{
    CReportCatalogue& catalogue = CReportCatalogue::Singleton();
    ASSERT_EQ(catalogue.GetTables().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        IStatObj* table = catalogue.GetTables()[static_cast<std::size_t>(i)];
        EXPECT_EQ(table->GetClassName(), kTableClasses[i]);
        EXPECT_EQ(table->GetTitle(), kTableTitles[i]);
        EXPECT_EQ(dynamic_cast<CStatTblBase*>(table)->GetIndex(), i + 1);
    }
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_REPORT),
              static_cast<report::IPrintTblContent*>(&catalogue.GetProxy()));

    CStatObjProxy& proxy = catalogue.GetProxy();
    proxy.SelectTbl(4);
    EXPECT_EQ(proxy.GetClassName(), u"CElementTbl"_s);
    EXPECT_EQ(proxy.GetTitle(), u"构件计算书"_s);
    // Tables are numbered from 1 to 6, so 0 and 7 are the nearest bad numbers. ADD_FAILURE is
    // reached only if nothing was thrown, and the check after the loop shows that a refused number
    // leaves the earlier selection in place.
    for (int bad : {0, 7, -1}) {
        try {
            proxy.SelectTbl(bad);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
    }
    EXPECT_EQ(proxy.GetClassName(), u"CElementTbl"_s);
    proxy.SelectTbl(1);

    CStatObjProxy unselected;
    EXPECT_EQ(unselected.GetClassName(), u"CStatObjProxy"_s);
    EXPECT_EQ(unselected.GetTitle(), QString());
    EXPECT_EQ(unselected.GetRowCount(), 0);
    EXPECT_EQ(unselected.GetColCount(), 0);
    EXPECT_EQ(unselected.GetTotalRowCount(), 0);
    std::vector<QString> rows, totals;
    unselected.GetRows(0, 10, &rows, &totals);
    EXPECT_TRUE(rows.empty() && totals.empty());
}

TEST_F(ReportFramework, TablesWhoseCodeIsNotLinkedInAreNamed)
{
    EXPECT_EQ(CReportCatalogue::MissingTables(), QStringList());
    // Registration is shared by the whole process, so a destructor puts the two tables back, which
    // also covers an early return from the test. It has to be declared before the tables are
    // removed.
    struct Restore {
        ~Restore()
        {
            CReportCatalogue::RegisterTable(4, [] () -> IStatObj& { return CElementTbl::Singleton(); });
            CReportCatalogue::RegisterTable(6, [] () -> IStatObj& { return CFolderStatObj::Singleton(); });
        }
    } restore;
    CReportCatalogue::RegisterTable(6, nullptr);
    CReportCatalogue::RegisterTable(4, nullptr);
    EXPECT_EQ(CReportCatalogue::MissingTables(), (QStringList {u"CElementTbl"_s, u"CFolderStatObj"_s}));
}

TEST_F(ReportFramework, TheContentsTreeListsTheTablesUnderTheRootAndSelectsTheFirst)
{
    FakeContentsTree tree;
    report::ContentsItems items;
    CReportCatalogue::Singleton().GetProxy().InsertTreeItem(&tree, &items);

    ASSERT_EQ(tree.nodes.size(), 7u);
    EXPECT_EQ(tree.nodes[0].text, u"目录"_s);
    EXPECT_EQ(tree.nodes[0].parent, -1);
    EXPECT_EQ(tree.nodes[0].data, 0);
    EXPECT_EQ(tree.nodes[0].image, 0);
    EXPECT_EQ(tree.nodes[0].selectedImage, 1);
    EXPECT_TRUE(tree.nodes[0].expanded);
    const int images[] = {4, 2, 4, 2, 4, 2};
    for (int i = 1; i <= 6; ++i) {
        const FakeContentsTree::Node& node = tree.nodes[static_cast<std::size_t>(i)];
        EXPECT_EQ(node.text, kTableTitles[i - 1]);
        EXPECT_EQ(node.parent, 0);
        EXPECT_EQ(node.data, i);
        EXPECT_EQ(node.image, images[i - 1]);
        EXPECT_EQ(node.selectedImage, images[i - 1] + 1);
        // The root takes position 0 in the fake tree, so table i sits at position i and has handle
        // value i + 1. The data stored with it is the table's own number, counted from 1.
        EXPECT_EQ(items[i], FakeContentsTree::handle(i));
    }
    EXPECT_EQ(items[0], FakeContentsTree::handle(0));
    EXPECT_EQ(tree.selected, 1);
}

TEST_F(ReportFramework, TheReportSectionStoresSixRecordsAndALoadMarksEveryTableStale)
{
    CReportCatalogue& catalogue = CReportCatalogue::Singleton();
    catalogue.SetAllStale(false);
    dynamic_cast<CStatTblBase*>(catalogue.GetTables()[1])->SetStale(true);

    const QByteArray bytes = storeBytes([](platform::CArchive& ar) { ELEMENT::IReportSection::Get().Serialize(ar); });
    // The section is a count followed by one record per table: class tag, table class name, stale
    // flag, and a length word for extra data, which is 0 here. The tag 0x8001 is the class bit
    // 0x8000 combined with class index 1.
    QByteArray expected = word(6);
    for (int i = 0; i < 6; ++i) {
        // The class and the first record take indices 1 and 2; later records name class 1.
        expected += i == 0 ? newClass(1, "CStatPersistObj") : word(0x8001);
        expected += text(kTableClasses[i]) + QByteArray(1, i == 1 ? '\1' : '\0') + word(0);
    }
    EXPECT_EQ(bytes, expected);

    // A record of a later version's table is skipped; the rest mark their tables stale.
    catalogue.SetAllStale(false);
    // The length word of 2 lets the reader step over the two bytes of a record it does not know.
    // If they were left unread, the next class tag would be taken from the wrong place.
    QByteArray stored = word(3) + newClass(1, "CStatPersistObj") + text(u"CLaterTbl"_s) + QByteArray(1, '\1') +
                        word(2) + QByteArray("\x07\x08", 2);
    // The two known records carry a flag of 0 and still end up stale: being named in a loaded
    // section marks a table, whatever flag was stored. They belong to positions 3 and 0, and the
    // four tables without a record stay as they were.
    stored += word(0x8001) + text(u"CElementTbl"_s) + QByteArray(1, '\0') + word(0);
    stored += word(0x8001) + text(u"CStlSTotalTbl"_s) + QByteArray(1, '\0') + word(0);
    EXPECT_EQ(loadBytes(stored, [](platform::CArchive& ar) { ELEMENT::IReportSection::Get().Serialize(ar); }), 0u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dynamic_cast<CStatTblBase*>(catalogue.GetTables()[static_cast<std::size_t>(i)])->IsStale(),
                  i == 0 || i == 3)
            << i;

    catalogue.SetAllStale(true);
    for (IStatObj* table : catalogue.GetTables())
        EXPECT_TRUE(dynamic_cast<CStatTblBase*>(table)->IsStale());
}

TEST_F(ReportFramework, ADamagedReportSectionThrowsAndLeavesNoRecordsBehind)
{
    const QByteArray truncated = word(2) + newClass(1, "CStatPersistObj") + text(u"CElementTbl"_s);
    EXPECT_ANY_THROW(loadBytes(truncated, [](platform::CArchive& ar) { ELEMENT::IReportSection::Get().Serialize(ar); }));
    // The next store still writes exactly the six records.
    const QByteArray bytes = storeBytes([](platform::CArchive& ar) { ELEMENT::IReportSection::Get().Serialize(ar); });
    // The first two bytes are the record count, so a record kept from the failed load would show
    // up here as a number above 6.
    EXPECT_EQ(bytes.left(2), word(6));
}

TEST_F(ReportFramework, PassesStartAtTheRootOrAtTheCurrentNodeAndInstallTheirSinks)
{
    PassTable table;
    DetailCollector whole;
    table.TotalSheets(&whole);
    // In a pass over the whole project the names start below the root, and each coefficient is the
    // product along the path: 2 x 3 = 6 for B1 and 1 for B2.
    EXPECT_EQ(whole.names, (QStringList {u"F1\\B1"_s, u"B2"_s}));
    EXPECT_EQ(whole.coefs, (std::vector<double> {6.0, 1.0}));
    FolderCollector folders;
    table.TotalFolders(&folders);
    // Folders are reported from the outside in, each with the total of what lies below it: 565.2 +
    // 15.7 = 580.9 shows as 581, and 13.968 + 0.388 = 14.356 as 14.36.
    EXPECT_EQ(folders.rows, (QStringList {u"|质量:581kg,面积:14.36m2|1"_s, u"F1|质量:565kg,面积:13.97m2|0"_s}));

    CReportTblOpt::Singleton().SetSelectAll(false);
    setCurrentNode(b1);
    DetailCollector part;
    table.TotalSheets(&part);
    // The walk adds each name to the current node's parent path, which starts at the root folder.
    EXPECT_EQ(part.names, QStringList {u"工程目录\\F1\\B1"_s});
    // Starting at B1 still counts the folder above it, so the coefficient is 2 x 3 and not 3.
    EXPECT_EQ(part.coefs, std::vector<double> {6.0});
    setCurrentNode(f1);
    FolderCollector partFolders;
    table.TotalFolders(&partFolders);
    EXPECT_EQ(partFolders.rows, QStringList {u"工程目录\\F1|质量:565kg,面积:13.97m2|0"_s});
    setCurrentNode(b1);

    // The item pass over the current node: the row's amounts times 2 x 3.
    PassRecorder items;
    PassRecorder categories;
    table.RunItemPass(items, &categories);
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_TOTAL_VISITOR), static_cast<IItemSink*>(&items));
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_TOTAL_B), static_cast<ICategorySink*>(&categories));
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_TOTAL_A),
              static_cast<INamePath*>(&ELEMENT::SilentNamePath()));
    // Grade, type and specification are announced once for the row, then each kind gives an amount
    // and a commit: 565.2 for mass and 13.968 for area. B1's empty row produces no lines.
    EXPECT_EQ(items.lines, (QStringList {u"grade Q235"_s, u"type 角钢"_s, u"spec [L50×5]"_s,
                                         QStringLiteral("amount 0 %1").arg(6 * 2 * 7.85 * 6), u"commit"_s,
                                         QStringLiteral("amount 1 %1").arg(6 * 2 * 0.194 * 6), u"commit"_s}));

    // Whatever the options say, a pass over the whole project with no kinds commits once per item.
    PassRecorder counted;
    table.RunItemPass(counted, nullptr, true, CStatTypeArray());
    EXPECT_EQ(counted.lines.count(u"commit"_s), 2);
    // A null category sink is replaced by the silent one, so the slot no longer points to the
    // recorder of the earlier pass.
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_TOTAL_B),
              static_cast<ICategorySink*>(&ELEMENT::SilentCategorySink()));
}

TEST_F(ReportFramework, TheNamePathStackJoinsWhatTheWalkIsIn)
{
    report::CNamePathStack stack;
    EXPECT_EQ(stack.GetPath(L'\\'), QString());
    stack.Pop();
    stack.Push(u"工程目录"_s);
    stack.Push(u"F1"_s);
    stack.Push(u"B1"_s);
    EXPECT_EQ(stack.GetPath(L'\\'), u"工程目录\\F1\\B1"_s);
    stack.Pop();
    EXPECT_EQ(stack.GetPath(L'/'), u"工程目录/F1"_s);

    // A real pass pushes and pops every folder and component it walks.
    PassRecorder items;
    report::InstallPassSinks(items, nullptr, &stack);
    report::TotalPass(true, CStatTypeArray());
    // Pushes and pops balance over the pass, so the path is the one that stood on the stack before
    // it.
    EXPECT_EQ(stack.GetPath(L'/'), u"工程目录/F1"_s);
}

TEST_F(ReportFramework, DetailedSheetRowsCarryTheComponentsAndTheirQuantityLines)
{
    DetailCollector sheet;
    PassTable().TotalSheets(&sheet);
    ASSERT_EQ(sheet.rows.Count(), 6); // B1, its mass and area lines, B2, its two lines

    std::vector<QString> cells;
    CDetailRowWriter writer(cells);
    CPageSubtotal subtotal;
    const CStatTypeArray kinds = CReportTblOpt::Singleton().GetStatType();
    // The end may lie past the last row; here the six existing rows are written. Ranges exclude
    // their end, so 1 to 3 further down gives two rows.
    sheet.rows.WriteDetailRange(0, 100, writer, subtotal, kinds);
    ASSERT_EQ(cells.size(), 6u * 9);

    using Row = std::vector<QString>;
    // B1: one component of 94.2 kg and 2.328 m2, walked with 2 x 3.
    EXPECT_EQ(cellsOfRow(cells, 0, 9), (Row {u"1"_s, u"F1\\B1 (质量:565kg,面积:13.97m2)"_s, {}, {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(cellsOfRow(cells, 1, 9), (Row {{}, u"腹板"_s, u"角钢L50×5 Q235"_s, u"6"_s, u"2"_s, u"7.85 kg/m"_s,
                                             u"6"_s, u"565.2"_s, u"注"_s}));
    EXPECT_EQ(cellsOfRow(cells, 2, 9), (Row {{}, u"腹板"_s, u"角钢L50×5 Q235"_s, u"6"_s, u"2"_s, u"0.194 m2/m"_s,
                                             u"6"_s, u"13.968"_s, u"注"_s}));
    // B2 has no grade (a trailing blank) and no memo (" ").
    EXPECT_EQ(cellsOfRow(cells, 3, 9), (Row {u"2"_s, u"B2 (质量:16kg,面积:0.39m2)"_s, {}, {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(cellsOfRow(cells, 4, 9), (Row {{}, u"板"_s, u"角钢L50×5 "_s, u"2"_s, u"1"_s, u"7.85 kg/m"_s, u"1"_s,
                                             u"15.7"_s, u" "_s}));

    // Only the component rows count in the page subtotal.
    std::vector<QString> totals;
    CDetailRowWriter totalWriter(totals);
    subtotal.WriteDetailRow(totalWriter);
    EXPECT_EQ(totals, (Row {u"本页构件小计:  质量:581kg,面积:14.36m2 "_s, {}, {}, {}, {}, {}, {}, {}, {}}));

    // A page of item rows only has no amounts.
    std::vector<QString> page, pageTotals;
    CDetailRowWriter pageWriter(page), pageTotalWriter(pageTotals);
    CPageSubtotal empty;
    sheet.rows.WriteDetailRange(1, 3, pageWriter, empty, kinds);
    EXPECT_EQ(page.size(), 2u * 9);
    empty.WriteDetailRow(pageTotalWriter);
    EXPECT_EQ(pageTotals[0], u"本页构件小计:  无     "_s);
}

TEST_F(ReportFramework, ComponentSheetRowsShowTotalsAndZeroForAnEmptyKind)
{
    DetailCollector sheet;
    PassTable().TotalSheets(&sheet);
    // The rows were collected with mass and area, so there are six of them; the kinds are switched
    // afterwards and steer only the writing. Each row then has a number, a name and two amounts, 4
    // cells in all, and the component rows are 0 and 3.
    CReportTblOpt::Singleton().SetStatType({1, 0, 1}); // mass and volume: no volume anywhere
    const CStatTypeArray kinds = CReportTblOpt::Singleton().GetStatType();

    std::vector<QString> cells, totals;
    CRowCursor cursor(cells, kinds.GetCount() + 2), totalCursor(totals, kinds.GetCount() + 2);
    CPageSubtotal subtotal;
    sheet.rows.WriteSheetRange(0, 100, cursor, subtotal, kinds);
    // Item rows leave their (blank) component-sheet rows empty.
    ASSERT_EQ(cells.size(), 6u * 4);
    EXPECT_EQ(cellsOfRow(cells, 0, 4), (std::vector<QString> {u"1"_s, u"F1\\B1"_s, u"565"_s, u"0"_s}));
    EXPECT_EQ(cellsOfRow(cells, 3, 4), (std::vector<QString> {u"2"_s, u"B2"_s, u"16"_s, u"0"_s}));
    subtotal.WriteSheetRow(totalCursor, kinds);
    EXPECT_EQ(totals, (std::vector<QString> {u"本页构件小计:   "_s, {}, u"581"_s, u"0"_s}));
}

TEST_F(ReportFramework, ComponentAmountsComeFromTheComponentsOwnTotalsEvenForACountOfZero)
{
    const CStatTypeArray kinds({1, 1});
    b1->SetCoef(0);
    DetailCollector sheet;
    PassTable().TotalSheets(&sheet);
    const auto* row = dynamic_cast<const CElementRow*>(sheet.rows.At(0));
    ASSERT_NE(row, nullptr);
    // The walked coefficient is 2 x 0, yet both kinds still get an entry with the value 0 rather
    // than dropping out of the list.
    const CStatTypeAmountAry amounts = row->GetCell().GetAmounts(kinds);
    ASSERT_EQ(amounts.amounts().size(), 2u);
    for (const CStatTypeAmount& amount : amounts.amounts())
        EXPECT_EQ(amount.GetVal(), 0.0);

    // Directly: the component's totals for one, times the walked coefficient.
    const CStatTypeAmountAry scaled = CItemAmountCell(b1, 4.0).GetAmounts(kinds);
    // b1 still has a coefficient of 0 here, but the mass is 94.2 x 4 = 376.8 kg: the cell
    // multiplies by the coefficient it was given and leaves out the component's own.
    EXPECT_DOUBLE_EQ(scaled.amounts()[0].GetVal(), 94.2 * 4);
    EXPECT_DOUBLE_EQ(scaled.amounts()[1].GetVal(), 2.328 * 4);
}

TEST_F(ReportFramework, AnItemLineWithEmptyCountAndMemoShowsBlanks)
{
    b2->InsertChild(typedRow(u"板2"_s, QString(), u"2"_s, QString(), QString()).release(), -1);
    std::vector<QString> cells;
    CDetailRowWriter writer(cells);
    CItemAmountCell cell(b2, 1.0);
    writer.NewRow();
    // Index 1 is the row just added to B2. Cells are taken between NewRow and Finish, which is why
    // the later SetName leaves cells[1] unchanged.
    cell.CalcAmount(writer, 1.0, 1, 0);
    writer.Finish();
    EXPECT_EQ(cells[4], u" "_s);
    EXPECT_EQ(cells[8], u" "_s);
    // Outside a written row the callbacks go nowhere.
    cell.SetName(u"x"_s);
    EXPECT_EQ(cells[1], u"板2"_s);
}

// ---- report options ----

class ReportOptions : public RowFixture {
protected:
    static void removeSettings()
    {
        // Names are compared without regard to case, so the settings file is found whatever its
        // spelling, even on a file system that tells cases apart.
        const QString dir = myfile::CVorlinComAppDataDir::Singleton().GetDir();
        for (const QString& name : QDir(dir).entryList(QDir::Files))
            if (name.compare(u"merovast.ini"_s, Qt::CaseInsensitive) == 0)
                QFile::remove(dir + u'/' + name);
    }
    void SetUp() override
    {
        RowFixture::SetUp();
        removeSettings();
    }
    void TearDown() override
    {
        // Update with true stores the setting and writes it to the settings file, so the file has
        // to be removed after this call, not before. The singleton itself goes back to showing the
        // extra rows.
        bool shown = true;
        option::CShowOtherRow::Singleton().Update(shown, true);
        removeSettings();
        RowFixture::TearDown();
    }
};

TEST_F(ReportOptions, ExportKindsGiveTheirTitlePrefixAndButtonText)
{
    CReportExportType& type = CReportExportType::Singleton();
    struct Case {
        void (CReportExportType::*set)();
        const char16_t* title;
        const char16_t* button;
    };
    const Case cases[] = {{&CReportExportType::SetPreviewType, u"预览报表", u"开始预览"},
                          {&CReportExportType::SetPrintType, u"打印报表", u"开始打印"},
                          {&CReportExportType::SetExcelType, u"输出报表", u"开始输出"},
                          {&CReportExportType::SetDirectPrintType, u"预览报表", u"开始预览"}};
    for (const Case& c : cases) {
        (type.*c.set)();
        EXPECT_EQ(type.ShowTitle(u"报表"_s), QString::fromUtf16(c.title));
        EXPECT_EQ(type.ShowText(), QString::fromUtf16(c.button));
    }
    type.SetPreviewType();

    CReportTblOpt opt;
    EXPECT_TRUE(opt.IsSelectAll());
    EXPECT_EQ(opt.GetStatTypeCount(), 0);
    // The flags are read by position and the chosen kinds are packed together: positions 1 and 4
    // become entries 0 and 1, so GetAt(1) is the kind of the last flag.
    opt.SetStatType({0, 1, 0, 0, 1});
    ASSERT_EQ(opt.GetStatTypeCount(), 2);
    EXPECT_EQ(opt.GetStatType().GetAt(1).GetCoefStorageVal(), ICoefStorage::length);
}

TEST_F(ReportOptions, TheExtraRowsSettingIsWrittenAndHidesFurtherSubRows)
{
    option::CShowOtherRow& show = option::CShowOtherRow::Singleton();
    bool checked = false;
    // With false as second argument the setting is read into checked, and without a settings file
    // it reads as true. With true, the value of checked is stored.
    show.Update(checked, false);
    EXPECT_TRUE(checked);

    QStringList cells;
    show.ResizeStraryResult(9, cells, 0);
    EXPECT_EQ(cells.size(), 9);
    // Here the list grows by two blocks of nine cells, 9 + 18 = 27, and the call before shows that
    // a count of 0 still gives one block. Once the extra rows are hidden, the same call adds a
    // single block, 27 + 9 = 36.
    show.ResizeStraryResult(9, cells, 2);
    EXPECT_EQ(cells.size(), 27);

    checked = false;
    show.Update(checked, true);
    EXPECT_FALSE(show.IsShow());
    EXPECT_EQ(singleton::CMerovastIni::Singleton().GetPrivateProfileStringW(u"Option"_s, u"ShowSSAreaRow"_s, {}), u"0"_s);
    show.ResizeStraryResult(9, cells, 2);
    EXPECT_EQ(cells.size(), 36);

    VL_RESULT::CCalItemMass item;
    item.SetFormula(u"6"_s);
    QStringList formulas(4);
    EXPECT_TRUE(show.FillFormulate(formulas, 2, 1, &item, 0));
    // While further sub-rows are hidden, a last argument of 1 is refused and the list stays as it
    // was; only the call with 0 has put the formula into cell 1.
    EXPECT_FALSE(show.FillFormulate(formulas, 2, 1, &item, 1));
    EXPECT_EQ(formulas, (QStringList {{}, u"6"_s, {}, {}}));
    show.FillFormulate(item, formulas, 3);
    EXPECT_EQ(formulas[3], QString());

    // Result rows follow the setting: one sub-row of cells while further ones are hidden.
    CSSResult60 row;
    row.SetCellText(0, 2, u"角钢"_s);
    row.SetCellText(0, 3, u"L50×5"_s);
    QStringList hidden, shown;
    row.GetAllResult(hidden);
    checked = true;
    show.Update(checked, true);
    EXPECT_EQ(singleton::CMerovastIni::Singleton().GetPrivateProfileStringW(u"Option"_s, u"ShowSSAreaRow"_s, {}), u"1"_s);
    show.FillFormulate(item, formulas, 3);
    EXPECT_EQ(formulas[3], u"6"_s);
    // Nothing in the row changes between the two calls. The setting alone turns one sub-row of
    // nine cells into two, one for each quantity the angle has.
    row.GetAllResult(shown);
    EXPECT_EQ(hidden.size(), 9);
    EXPECT_EQ(shown.size(), 18);
}

} // namespace reportfwtest
