/*
 * Lets a test drive the controller hub without a real document or window and compare the exact
 * order of the calls it makes. The model, the tree, the row grid, the property pane and the frame
 * write to one journal owned by the test, under the prefixes doc., tree., rows., prop. and ui. A
 * test sets the public answer fields, calls the hub and compares the journal with the lines it
 * expects. Plain state queries, the getters of the frame, and the summary and parameter fakes
 * write nothing, so calls to them leave no trace.
 */
#pragma once

#include "corestone/UI/tree/vlTreeCtrlBase.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/model/tree/IParamGridView.h"
#include "ledgerbook/reports/StlSTotalTbl.h"
#include "stagehand/control/ControlMV.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"
#include "stagehand/ui/IPropViewUI.h"
#include "stagehand/ui/IResultRowsUI.h"
#include "traitboard/model/PropInfo.h"

#include <QStringList>
#include <map>
#include <ostream>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

// Journals read as text in a failure's report.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace stagehandtest {

// Every fake writes what it is asked into one journal, so a test sees the order of the calls
// across the model and the panes.
using Journal = QStringList;

// Writes the items in their given order, so 0 and 2 become [0,2]. An empty list becomes [].
inline QString listText(const std::vector<unsigned>& items)
{
    QStringList parts;
    for (unsigned item : items)
        parts << QString::number(item);
    return u'[' + parts.join(u',') + u']';
}

// Keeps a missing list apart from an empty one in the journal: a null pointer gives null, an empty
// vector gives [].
inline QString listText(const std::vector<unsigned>* items) { return items ? listText(*items) : QStringLiteral("null"); }

// The document model: answers from small tables and journals every call.
class FakeLedgerbook : public CLedgerbookImpl {
public:
    // Only a reference is kept, so the journal must outlive the fake.
    explicit FakeLedgerbook(Journal& journal) : log(journal) {}

    // The pointer is stored without a journal line and the fake never calls it. A test that wants
    // a model notice has to send it through sink itself.
    void SetChangeNotify(IChangeUIShowFrmDoc* notify) override { sink = notify; }
    void AddToEleFav() override { note(u"AddToEleFav"_s); }
    void AddFrmEleFav(const QString& name, const QByteArray&) override { note(u"AddFrmEleFav "_s + name); }
    bool Copy2Clipboard(const std::vector<unsigned>* rows) override
    {
        // The line is written before the answer, so a copy that is set to fail still shows that it
        // was tried.
        note(u"Copy2Clipboard "_s + listText(rows));
        return copySucceeds;
    }
    void DelCurCps() override { note(u"DelCurCps"_s); }
    void DelCps(std::uint32_t id) override
    {
        // Noted before the throw: with deleteThrows set the journal holds the attempt, and the
        // exception then goes to the caller.
        note(u"DelCps "_s + QString::number(id));
        if (deleteThrows)
            throw std::runtime_error("refused");
    }
    void DeleteContents() override { note(u"DeleteContents"_s); }
    void DelResult(const std::vector<unsigned>& rows) override { note(u"DelResult "_s + listText(rows)); }
    bool EditItemByDlg(int row, int col) override
    {
        note(QStringLiteral("EditItemByDlg %1 %2").arg(row).arg(col));
        return dialogAnswer;
    }
    bool EditMarcoParam() override
    {
        note(u"EditMarcoParam"_s);
        return dialogAnswer;
    }
    QString GetResultClassName() override { return QStringLiteral("CStlStructResult3"); }
    QString GetFormatName() override { return QStringLiteral("CLedgerbookFormatVer2"); }
    std::uint32_t GetCurID() override { return curId; }
    void GetPropertys(std::uint32_t id, std::vector<CPropInfo>& rows) override
    {
        // The same rows come back for any id, and they replace what the caller had.
        // propertyRefresh expects none, so it fits only while properties stays empty.
        note(u"GetPropertys "_s + QString::number(id));
        rows = properties;
    }
    // An id without an entry gives a null string and adds nothing to the map.
    QString GetNodeName(std::uint32_t id) override { return names.count(id) ? names.at(id) : QString(); }
    void GetTreeNodes(std::uint32_t id, std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) override
    {
        // Both ids go only into the journal; the answer is the prepared subtree, whatever node was
        // asked for.
        note(QStringLiteral("GetTreeNodes %1 %2").arg(id).arg(parentId));
        nodes = subtree;
    }
    void GetAllResult(QStringList& cells) override
    {
        // Appends the cells of all items without a break and without clearing the caller's list:
        // items {a,b} and {c,d} add a, b, c, d.
        note(u"GetAllResult"_s);
        for (const QStringList& item : items)
            cells << item;
    }
    void GetResultAt(int row, QStringList& cells) override
    {
        // A row outside the items, such as -1, is journaled but leaves the caller's cells as they
        // were. A valid row replaces them.
        note(u"GetResultAt "_s + QString::number(row));
        if (row >= 0 && row < static_cast<int>(items.size()))
            cells = items.at(row);
    }
    QString GetClipboardFormat() override { return QStringLiteral("application/x-vorlin-test"); }
    bool IsCanPaste() override { return canPaste; }
    void LockItem(const std::vector<unsigned>& rows, bool lock) override
    {
        note(u"LockItem "_s + listText(rows) + (lock ? u" lock"_s : u" unlock"_s));
    }
    void MoveNode(std::uint32_t id, std::uint32_t targetId) override
    {
        // The word "to" tells this overload from the next: "MoveNode 3 to 1" here, "MoveNode 3 1
        // up" there.
        note(QStringLiteral("MoveNode %1 to %2").arg(id).arg(targetId));
    }
    void MoveNode(std::uint32_t id, std::uint32_t otherId, bool up) override
    {
        note(QStringLiteral("MoveNode %1 %2 %3").arg(id).arg(otherId).arg(up ? u"up"_s : u"down"_s));
    }
    void MoveResult(const std::vector<unsigned>& rows, bool up) override
    {
        note(u"MoveResult "_s + listText(rows) + (up ? u" up"_s : u" down"_s));
    }
    bool IsFolder() override { return folder; }
    int InsResultToCurElement(int row) override
    {
        // The journal has the row asked for, while the result is the prepared insertedRow. A test
        // can so ask for -1 and see which row the hub uses afterwards.
        note(u"InsResultToCurElement "_s + QString::number(row));
        return insertedRow;
    }
    bool IsRedoCmdValid() override { return redoValid; }
    bool IsUndoCmdValid() override { return undoValid; }
    misc::TreeNode NewElement(const QString& name) override
    {
        // The name reaches only the journal. The node handed back is newNode as the test filled
        // it, the same one for NewParamElement and NewFolder.
        note(u"NewElement "_s + name);
        return newNode;
    }
    misc::TreeNode NewParamElement(const QString& templateName) override
    {
        note(u"NewParamElement "_s + templateName);
        return newNode;
    }
    void OnNewProject() override { note(u"OnNewProject"_s); }
    misc::TreeNode NewFolder() override
    {
        note(u"NewFolder"_s);
        return newNode;
    }
    void PasteFrmClipboard(int row) override { note(u"PasteFrmClipboard "_s + QString::number(row)); }
    void Redo() override { note(u"Redo"_s); }
    void RefreshCacheSpec() override { note(u"RefreshCacheSpec"_s); }
    // The archive is neither read nor written; only the convert flag shows in the journal.
    void Serialize(platform::CArchive&, bool convert) override { note(convert ? u"Serialize convert"_s : u"Serialize"_s); }
    void SetResultVal(int itemRow, int subRow, int col, const QString& text) override
    {
        // The cell text is put in last, so a percent sign with a digit in it is not taken for a
        // place marker.
        note(QStringLiteral("SetResultVal %1 %2 %3 %4").arg(itemRow).arg(subRow).arg(col).arg(text));
    }
    void SetCurCps(std::uint32_t id) override { note(u"SetCurCps "_s + QString::number(id)); }
    void SetNodeProperty(std::uint32_t id, const CPropInfo& row) override
    {
        note(QStringLiteral("SetNodeProperty %1 %2=%3").arg(id).arg(row.GetName(), row.GetValue()));
    }
    void SetParamVal(int row, const QString& text) override
    {
        note(QStringLiteral("SetParamVal %1 %2").arg(row).arg(text));
    }
    // Tells only whether a grid was passed, not which one. RefreshTotalPage does the same for its
    // view.
    void ShowParamProperty(IParamGridView* grid) override { note(grid ? u"ShowParamProperty grid"_s : u"ShowParamProperty null"_s); }
    void RefreshTotalPage(report::ITotalPageView* view) override
    {
        note(view ? u"RefreshTotalPage view"_s : u"RefreshTotalPage null"_s);
    }
    void Undo() override { note(u"Undo"_s); }
    void Reserved() override {}

    Journal& log;
    // Not owned; null until SetChangeNotify is called.
    IChangeUIShowFrmDoc* sink = nullptr;
    std::vector<QStringList> items;
    std::vector<CPropInfo> properties;
    std::map<std::uint32_t, QString> names;
    std::vector<misc::TreeNode> subtree;
    misc::TreeNode newNode;
    std::uint32_t curId = 0;
    int insertedRow = 0;
    bool folder = false;
    bool copySucceeds = true;
    bool deleteThrows = false;
    // The answer of both EditItemByDlg and EditMarcoParam.
    bool dialogAnswer = true;
    bool canPaste = false;
    bool undoValid = false;
    bool redoValid = false;

private:
    void note(const QString& text) { log << u"doc."_s + text; }
};

// Gives text, id and parent in one word: a node 柱 with id 5 under node 1 reads 柱#5<1. The image is
// left out.
inline QString nodeText(const misc::TreeNode& node)
{
    return QStringLiteral("%1#%2<%3").arg(node.text).arg(node.id).arg(node.parentId);
}

// The project tree: journals every call and keeps no items.
class FakeTree : public UI::vlTreeCtrlBase {
public:
    explicit FakeTree(Journal& journal) : log(journal) {}

    void Clear() override { note(u"Clear"_s); }
    void DeleteNode(std::uint32_t id) override { note(u"DeleteNode "_s + QString::number(id)); }
    // Always 0, because SelectNode only journals and no selection is kept.
    std::uint32_t GetCurNode() override { return 0; }
    void InsertNewNode(const std::vector<misc::TreeNode>& nodes, long index) override
    {
        // The brackets mark the list overload, even for a single node: "InsertNewNode [柱#5<1] at
        // 0". The overload for one node writes the same without brackets.
        QStringList parts;
        for (const misc::TreeNode& node : nodes)
            parts << nodeText(node);
        note(QStringLiteral("InsertNewNode [%1] at %2").arg(parts.join(u',')).arg(index));
    }
    void InsertNewNode(const misc::TreeNode& node, long index) override
    {
        note(QStringLiteral("InsertNewNode %1 at %2").arg(nodeText(node)).arg(index));
    }
    void InsertNewNode(const QString& text, std::uint32_t id, std::uint32_t parentId, std::int32_t image,
        long index) override
    {
        // Goes through a temporary TreeNode so that id and parent read as in the other overloads.
        // Only this form shows the image: 柱, id 5, parent 1, image 2 and index -1 give
        // "InsertNewNode 柱#5<1 image 2 at -1".
        note(QStringLiteral("InsertNewNode %1 image %2 at %3")
                 .arg(nodeText(misc::TreeNode(text, id, parentId, image)))
                 .arg(image)
                 .arg(index));
    }
    void MoveNode(std::uint32_t id, bool up) override
    {
        note(QStringLiteral("MoveNode %1 %2").arg(id).arg(up ? u"up"_s : u"down"_s));
    }
    void MoveNodeByIndex(std::uint32_t parentId, long index, bool up) override
    {
        note(QStringLiteral("MoveNodeByIndex %1 %2 %3").arg(parentId).arg(index).arg(up ? u"up"_s : u"down"_s));
    }
    void RefreshNodeText(std::uint32_t id, const QString& text) override
    {
        note(QStringLiteral("RefreshNodeText %1 %2").arg(id).arg(text));
    }
    void SelectNode(std::uint32_t id) override { note(u"SelectNode "_s + QString::number(id)); }
    // No widget stands behind the fake, so code run against it must not dereference this pointer.
    UI::CTreeCtrl* GetPtrTreeCtrl() override { return nullptr; }

    Journal& log;

private:
    void note(const QString& text) { log << u"tree."_s + text; }
};

// The result grid.
class FakeRows : public IResultRowsUI {
public:
    explicit FakeRows(Journal& journal) : log(journal) {}

    // DeleteRows is not overridden and arrives here one row at a time with shifted numbers: items
    // 1 and 2 are journaled as "DeleteRow 1" twice.
    void DeleteRow(int item) override { note(u"DeleteRow "_s + QString::number(item)); }
    void GetSelectedCols(int cols[2]) override
    {
        note(u"GetSelectedCols"_s);
        cols[0] = selectedCols[0];
        cols[1] = selectedCols[1];
    }
    void InsertRow(int item, const QStringList& texts) override
    {
        // Cells are joined with a bar: item 1 with a and b reads "InsertRow 1 a|b".
        note(QStringLiteral("InsertRow %1 %2").arg(item).arg(texts.join(u'|')));
    }
    // The overload taking a text table is not overridden; its default converts the cells to a list
    // and ends here, so both forms leave the same kind of line.
    void FillText(const QStringList& texts) override { note(u"FillText "_s + texts.join(u'|')); }
    void SetRow(int item, const QStringList& texts) override
    {
        note(QStringLiteral("SetRow %1 %2").arg(item).arg(texts.join(u'|')));
    }
    void SelectItem(int first, int last) override { note(QStringLiteral("SelectItem %1 %2").arg(first).arg(last)); }
    void SetSelectedRange(const int cols[2]) override
    {
        note(QStringLiteral("SetSelectedRange %1 %2").arg(cols[0]).arg(cols[1]));
    }

    Journal& log;
    // The answer of GetSelectedCols, first and last column. A caller that reads the range and puts
    // it back unchanged journals "SetSelectedRange 2 5".
    int selectedCols[2] = {2, 5};

private:
    void note(const QString& text) { log << u"rows."_s + text; }
};

// Journals the id and the number of rows only; names and values of the properties do not show.
class FakePropView : public IPropViewUI {
public:
    explicit FakePropView(Journal& journal) : log(journal) {}
    void ShowNodeProperty(unsigned id, const std::vector<CPropInfo>& rows) override
    {
        log << QStringLiteral("prop.ShowNodeProperty %1 rows %2").arg(id).arg(rows.size());
    }
    Journal& log;
};

// Takes everything and records nothing. The model fake journals that a summary view was passed but
// never calls into it.
class FakeTotalPage : public report::ITotalPageView {
public:
    int GetKindSelection() const override { return -1; }
    void ClearList() override {}
    void InsertLine(int, const QString&, const QString&, const QString&) override {}
};

// Reports that it has no window and ignores all that is written to it.
class FakeParamGrid : public IParamGridView {
public:
    bool HasWindow() const override { return false; }
    void SetRowCount(int) override {}
    void FillText(const QStringList&, int, int) override {}
    void Repaint() override {}
};

// The main frame with its panes.
class FakeFrame : public IChangeUICtrlOfMVC {
public:
    explicit FakeFrame(Journal& journal) : log(journal), tree(journal), rows(journal), prop(journal) {}

    // The panes are members of the frame, so the pointers handed out here and below stay valid
    // only as long as the frame does.
    IPropViewUI* GetPropViewUI() override { return &prop; }
    IResultRowsUI* GetResultRowsUI() override { return &rows; }
    UI::vlTreeCtrlBase* GetTreeUI() override { return &tree; }
    report::ITotalPageView* GetTotalPageView() override { return &totals; }
    void ShowResultCtrl(bool show) override { log << (show ? u"ui.ShowResultCtrl true"_s : u"ui.ShowResultCtrl false"_s); }
    void EditProperty() override { log << u"ui.EditProperty"_s; }
    IParamGridView* GetParamGrid() override { return &params; }

    Journal& log;
    FakeTree tree;
    FakeRows rows;
    FakePropView prop;
    FakeTotalPage totals;
    FakeParamGrid params;
};

// The steps of ShowProperty(id): the summary pane, the property rows, the parameter grid.
inline Journal propertyRefresh(unsigned id)
{
    // For id 7 the second line is "doc.GetPropertys 7" and the third "prop.ShowNodeProperty 7 rows
    // 0". The order counts, since journals are compared as lists.
    return {u"doc.RefreshTotalPage view"_s, u"doc.GetPropertys "_s + QString::number(id),
        QStringLiteral("prop.ShowNodeProperty %1 rows 0").arg(id), u"doc.ShowParamProperty grid"_s};
}

// The hub wired to a fake model and frame, reset for each test.
class HubFixture : public ::testing::Test {
protected:
    HubFixture()
    {
        hub().InitDocPtr(&doc);
        hub().InitChangeUIOfMVCPtr(&frame);
    }
    ~HubFixture() override
    {
        // The hub is a singleton and outlives the fixture. The fakes still exist while this body
        // runs; without the reset the hub would keep pointers to them after they are gone.
        hub().InitDocPtr(nullptr);
        hub().InitChangeUIOfMVCPtr(nullptr);
    }
    static CControlMV& hub() { return CControlMV::Singleton(); }

    // Declared before doc and frame, which refer to it: it is built first and destroyed last.
    Journal journal;
    FakeLedgerbook doc{journal};
    FakeFrame frame{journal};
};

} // namespace stagehandtest
