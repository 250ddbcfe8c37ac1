/*
 * Joins the panes to the document through one shared hub. Pane commands go to the member
 * controllers, and the document's notices arrive in the FrmInner and Notify methods, which bring
 * the tree and the result grid in line with it. The notices carry positions and ids but no row
 * texts, so these are read back from the document, which must already hold the new state. Both the
 * document and the frame have to be set before a command or notice arrives, since the pointers are
 * used unchecked.
 */
#include "stagehand/control/ControlMV.h"

#include "corestone/UI/tree/vlTreeCtrlBase.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "outlinekit/model/SketchInterfaces.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"
#include "stagehand/ui/IResultRowsUI.h"

#include <initializer_list>

CControlMV& CControlMV::Singleton()
{
    // Built on the first call; C++ guarantees a single construction even when threads race for it.
    static CControlMV hub;
    return hub;
}

CControlMV::CControlMV() = default;
CControlMV::~CControlMV() = default;

// A controller added as a member must be listed here too, or its document and frame pointers stay
// null. The list type is spelled out because the addresses have different types and no common one
// would be deduced.
template <typename Step>
void CControlMV::forEachController(Step step)
{
    for (CControlBase* controller :
        std::initializer_list<CControlBase*>{&m_node, &m_result, &m_undoRedo, &m_file, &m_clipboard, &m_sketch})
        step(*controller);
}

// A null document is still handed to every controller, which clears their pointers; only the
// registration is skipped.
void CControlMV::InitDocPtr(CLedgerbookImpl* doc)
{
    m_doc = doc;
    forEachController([doc](CControlBase& controller) { controller.InitDocPtr(doc); });
    if (doc)
        doc->SetChangeNotify(this);
}

void CControlMV::InitChangeUIOfMVCPtr(IChangeUICtrlOfMVC* ui)
{
    m_ui = ui;
    forEachController([ui](CControlBase& controller) { controller.InitChangeUIOfMVCPtr(ui); });
}

void CControlMV::InsResultToCurElement(int row)
{
    m_result.InsResultToCurElement(row);
    m_node.ShowProperty(0);
}

void CControlMV::DelResultFrmCurElement(const std::vector<unsigned>& items)
{
    m_result.DelResultFrmCurElement(items);
    m_node.ShowProperty(0);
}

void CControlMV::SetCurElementResult(int item, int subRow, int col, const QString& text)
{
    m_result.SetCurElementResult(item, subRow, col, text);
    m_node.ShowProperty(0);
}

void CControlMV::MoveResult(const std::vector<unsigned>& items, bool up) { m_result.MoveResult(items, up); }

void CControlMV::EditProperty(IChangeUICtrlOfMVC* ui, int value)
{
    m_result.EditProperty(ui, value);
    m_node.ShowProperty(0);
}

// A tree node is found by its id and a grid row by its index; the other argument goes unused in
// each case.
void CControlMV::DelFrmInner(int index, std::uint32_t id, bool isResult)
{
    if (!isResult) {
        m_ui->GetTreeUI()->DeleteNode(id);
        return;
    }
    m_ui->ShowResultCtrl(true);
    m_ui->GetResultRowsUI()->DeleteRow(index);
    m_node.ShowProperty(0);
}

void CControlMV::InsertFrmInner(std::uint32_t parentId, int index, std::uint32_t id, bool isResult)
{
    if (!isResult) {
        // The node comes with everything below it, so a folder that returns to the tree brings its
        // children along.
        std::vector<misc::TreeNode> subtree;
        m_doc->GetTreeNodes(id, parentId, subtree);
        m_ui->GetTreeUI()->InsertNewNode(subtree, index);
        return;
    }
    m_ui->ShowResultCtrl(true);
    QStringList texts;
    m_doc->GetResultAt(index, texts);
    m_ui->GetResultRowsUI()->InsertRow(index, texts);
    m_node.ShowProperty(0);
}

// Many rows: the grid takes them in one step, and the summary, property and parameter panes
// are refreshed once, not once a row.
void CControlMV::InsertRowsFrmInner(std::uint32_t componentId, const std::vector<RowAt>& rows)
{
    // A single row takes the plain path, which does the same work without building lists.
    if (rows.size() == 1) {
        InsertFrmInner(componentId, rows.front().index, rows.front().id, true);
        return;
    }
    if (rows.empty())
        return;
    m_ui->ShowResultCtrl(true);
    std::vector<int> items;
    // Entry i of the texts belongs to entry i of the items, so both are filled in the same order.
    std::vector<QStringList> texts(rows.size());
    items.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        items.push_back(rows[i].index);
        m_doc->GetResultAt(rows[i].index, texts[i]);
    }
    m_ui->GetResultRowsUI()->InsertRows(items, texts);
    m_node.ShowProperty(0);
}

void CControlMV::DelRowsFrmInner(std::uint32_t componentId, const std::vector<RowAt>& rows)
{
    if (rows.size() == 1) {
        DelFrmInner(rows.front().index, rows.front().id, true);
        return;
    }
    if (rows.empty())
        return;
    m_ui->ShowResultCtrl(true);
    std::vector<int> items;
    items.reserve(rows.size());
    for (const RowAt& row : rows)
        items.push_back(row.index);
    m_ui->GetResultRowsUI()->DeleteRows(items);
    m_node.ShowProperty(0);
}

// The indices are the rows' places before the move, and must be ascending and without gaps,
// because only the first and last are used. Moving rows 3 to 5 up: row 2 is taken out, the block
// slides to 2 to 4, and the row jumped over goes back in at 5. Moving them down: row 6 is taken
// out and goes in at 3, leaving the block at 4 to 6.
void CControlMV::MoveNodeNotify(std::uint32_t id, const std::vector<unsigned>& indices, bool up, bool isResult)
{
    if (indices.empty())
        return;
    if (!isResult) {
        m_ui->GetTreeUI()->MoveNodeByIndex(id, indices.front(), up);
        return;
    }
    // The model has moved the block one place already; the grid only has to move the one row
    // the block jumped over to its other end.
    m_ui->GetTreeUI()->SelectNode(id);
    m_ui->ShowResultCtrl(true);
    IResultRowsUI* rows = m_ui->GetResultRowsUI();
    const int first = static_cast<int>(indices.front());
    const int last = static_cast<int>(indices.back());
    const int takenOut = up ? first - 1 : last + 1;
    const int filled = up ? last : first;
    int cols[2] = {0, 0};
    // The selected columns are read before the rows change and put back afterwards, so the user's
    // cell range moves along with the block.
    rows->GetSelectedCols(cols);
    rows->DeleteRow(takenOut);
    QStringList texts;
    m_doc->GetResultAt(filled, texts);
    rows->InsertRow(filled, texts);
    rows->SetSelectedRange(cols);
    const int step = up ? -1 : 1;
    rows->SelectItem(first + step, last + step);
}

void CControlMV::RefreshLockFlagNotify(const std::vector<unsigned>& rows, bool)
{
    if (rows.empty())
        return;
    IResultRowsUI* grid = m_ui->GetResultRowsUI();
    // The flag itself is not needed: each row's texts are read again from the document, which
    // already has the new state.
    for (unsigned item : rows) {
        QStringList texts;
        m_doc->GetResultAt(static_cast<int>(item), texts);
        grid->SetRow(static_cast<int>(item), texts);
    }
    grid->SelectItem(static_cast<int>(rows.front()), static_cast<int>(rows.back()));
}

void CControlMV::ReplaceFrmInner(int index, std::uint32_t id, bool isResult)
{
    if (!isResult) {
        m_ui->GetTreeUI()->RefreshNodeText(id, m_doc->GetNodeName(id));
        m_node.ShowProperty(id);
        return;
    }
    QStringList texts;
    m_doc->GetResultAt(index, texts);
    m_ui->GetResultRowsUI()->SetRow(index, texts);
    m_node.ShowProperty(0);
}

// The rows are filled again only on request; otherwise just the tree selection changes.
void CControlMV::SelectNodeNotify(std::uint32_t id, bool refillRows)
{
    m_ui->GetTreeUI()->SelectNode(id);
    if (!refillRows)
        return;
    platform::CTextTable texts;
    m_doc->GetAllResult(texts);
    m_ui->GetResultRowsUI()->FillText(texts);
}

void CControlMV::ClipboardCopy(std::vector<unsigned>* items) { m_clipboard.Copy2Clipboard(items); }

void CControlMV::ClipboardCut(std::vector<unsigned>* items) { m_clipboard.Cut2Clipboard(items); }

bool CControlMV::ClipboardIsCanPaste() { return m_clipboard.IsCanPaste(); }

void CControlMV::ClipboardPaste(int row) { m_clipboard.PasteFrmClipboard(row); }

QString CControlMV::GetClipboardFormat() { return m_clipboard.GetClipboardFormat(); }

void CControlMV::LockItem(std::vector<unsigned>* items, bool lock) { m_result.LockItem(items, lock); }

// The order matters: the document renews its cached values first, then the grid and the panes read
// them. For a folder the grid step does nothing, but the panes are still refreshed.
void CControlMV::RefreshScale()
{
    m_result.RefreshScale();
    m_node.RefreshLineItems();
    m_node.ShowProperty(0);
}

void CControlMV::ShowSketchDialog()
{
    // The sketch lives only as long as this call, so the editor must be finished with it when
    // RunEditor returns. The editor's result is not used.
    std::unique_ptr<ISketchDomain> sketch = m_sketch.CreateOutlinekit();
    CControlSketch::RunEditor(*sketch);
}
