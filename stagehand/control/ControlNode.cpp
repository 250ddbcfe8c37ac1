/*
 * Carries out commands on tree nodes, their properties and their parameters. Most of them change
 * the document first and then show the outcome in the tree, the grid and the panes, reading it
 * back from the document. ShowProperty is the common last step of edits that can alter totals or
 * parameters. Grid contents always belong to the document's current node, so that has to be set
 * before rows are fetched.
 */
#include "stagehand/control/ControlNode.h"

#include "corestone/UI/tree/vlTreeCtrlBase.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"
#include "stagehand/ui/IPropViewUI.h"
#include "stagehand/ui/IResultRowsUI.h"
#include "traitboard/model/PropInfo.h"

#include <algorithm>

void CControlNode::NewFolder()
{
    const misc::TreeNode node = m_doc->NewFolder();
    if (node.id == 0)
        return; // refused: no current node, or nested too deeply
    m_ui->GetTreeUI()->InsertNewNode(node.text, node.id, node.parentId, node.image, -1);
    m_ui->GetTreeUI()->SelectNode(node.id);
    // A folder has no result rows, so the grid is hidden, just as SetCurElement does for folders.
    m_ui->ShowResultCtrl(false);
}

void CControlNode::NewElement(const QString& name) { RefreshElement(m_doc->NewElement(name)); }

void CControlNode::NewParamElement(const QString& templateName)
{
    RefreshElement(m_doc->NewParamElement(templateName));
}

// Shared end of both ways to make an element. Id 0 means the document made none, and the tree and
// grid stay as they are.
void CControlNode::RefreshElement(const misc::TreeNode& node)
{
    if (node.id == 0)
        return;
    m_ui->GetTreeUI()->InsertNewNode(node.text, node.id, node.parentId, node.image, -1);
    m_ui->GetTreeUI()->SelectNode(node.id);
    m_ui->ShowResultCtrl(true);
}

void CControlNode::DelCurElementOrFolder(std::vector<unsigned>* items)
{
    if (items && !items->empty()) {
        // The grid is not touched here; its rows go when the document's notice reaches the hub.
        m_doc->DelResult(*items);
        return;
    }
    // The model goes first: should it refuse or fail, the tree still shows what it holds.
    // Removing the tree item then selects a neighbour, which becomes the current node.
    const std::uint32_t id = m_doc->GetCurID();
    m_doc->DelCps(id);
    m_ui->GetTreeUI()->DeleteNode(id);
}

void CControlNode::MoveNode(std::uint32_t parentId, std::uint32_t id, bool up)
{
    m_doc->MoveNode(parentId, id, up);
    m_ui->GetTreeUI()->MoveNode(id, up);
}

void CControlNode::MoveNode(std::uint32_t id, std::uint32_t targetId) { m_doc->MoveNode(id, targetId); }

void CControlNode::SetCurElement(unsigned id)
{
    // Must come first: IsFolder and GetAllResult take no id and answer for the current node.
    m_doc->SetCurCps(id);
    ShowProperty(id);
    m_ui->ShowResultCtrl(!m_doc->IsFolder());
    platform::CTextTable texts;
    m_doc->GetAllResult(texts);
    m_ui->GetResultRowsUI()->FillText(texts);
}

void CControlNode::RefreshLineItems()
{
    // The grid is hidden for a folder, so there is nothing to refill.
    if (m_doc->IsFolder())
        return;
    platform::CTextTable texts;
    m_doc->GetAllResult(texts);
    m_ui->GetResultRowsUI()->FillText(texts);
}

void CControlNode::RefreshTotalPage() { m_doc->RefreshTotalPage(m_ui->GetTotalPageView()); }

// Despite its name it refreshes three panes: the totals, the properties of the given node and the
// parameter grid.
void CControlNode::ShowProperty(unsigned id)
{
    RefreshTotalPage();
    std::vector<CPropInfo> rows;
    m_doc->GetPropertys(id, rows);
    m_ui->GetPropViewUI()->ShowNodeProperty(id, rows);
    m_doc->ShowParamProperty(m_ui->GetParamGrid());
}

void CControlNode::SetNodeProperty(unsigned id, const CPropInfo& row)
{
    // The pane reports every edit, also one that leaves the value as it was: that one must
    // not become an undo step.
    std::vector<CPropInfo> rows;
    m_doc->GetPropertys(id, rows);
    // Rows are matched by name. A name the node does not have is ignored, like an unchanged value.
    const auto current = std::find_if(rows.begin(), rows.end(),
        [&row](const CPropInfo& candidate) { return candidate.GetName() == row.GetName(); });
    if (current == rows.end() || current->GetValue() == row.GetValue())
        return;
    m_doc->SetNodeProperty(id, row);
    // The edited property may be the one the tree label is made from, so the label is read again
    // after every change.
    m_ui->GetTreeUI()->RefreshNodeText(id, m_doc->GetNodeName(id));
    ShowProperty(id);
}

void CControlNode::SetParamVal(int row, const QString& value)
{
    m_doc->SetParamVal(row, value);
    // Result items can depend on a parameter, so all rows are fetched again and not just the
    // edited value.
    RefreshLineItems();
    ShowProperty(0);
}

void CControlNode::EditMarcoParam()
{
    if (!m_doc->EditMarcoParam())
        return;
    RefreshLineItems();
    ShowProperty(0);
}

void CControlNode::AddToEleFav() { m_doc->AddToEleFav(); }

void CControlNode::AddFrmEleFav(const QString& name, const QByteArray& bytes) { m_doc->AddFrmEleFav(name, bytes); }
