/*
 * Keeps the edit history of the model: the recording functions wrap an edit in a command and hand
 * it to Record, which puts it on the undo stack. Undo and Redo both go through Step, which moves
 * one command between the two stacks and runs it against the current-node proxy. The running flag
 * ties these paths together, since it decides where a new command goes and which one DoLast
 * performs.
 */
#include "ledgerbook/model/commands/NodeCmdMng.h"

#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/commands/NodeCmd.h"
#include "ledgerbook/model/tree/EaRCps.h"

#include <stdexcept>

CNodeCmdMng& CNodeCmdMng::Singleton()
{
    static CNodeCmdMng mng;
    return mng;
}

CNodeCmdMng::CNodeCmdMng() : m_proxy(*this)
{
    FillSlots();
}

CNodeCmdMng::~CNodeCmdMng()
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CMD_MNG, nullptr);
}

void CNodeCmdMng::FillSlots()
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CMD_MNG, static_cast<INodeCmdMng*>(this));
    m_proxy.FillSlots();
}

void CNodeCmdMng::Record(std::unique_ptr<CNodeCmd> cmd)
{
    // Clearing the redo stack in the middle of an undo would lose the steps still waiting there,
    // and a push during a redo would land beneath the command Step is about to put back. A second
    // recording in the same run replaces the first.
    if (m_running) {
        m_pending = std::move(cmd);
        return;
    }
    m_undo.push_back(std::move(cmd));
    m_redo.clear();
    // One erase is enough, because each call adds one command: the 33rd push makes the size 33,
    // and dropping the oldest brings it back to 32.
    if (m_undo.size() > MaxUndo)
        m_undo.erase(m_undo.begin());
}

void CNodeCmdMng::RecordDelRows(ELEMENT::CEaRCps* component, const std::vector<unsigned>* rows)
{
    if (!component || !rows)
        return;
    auto cmd = std::make_unique<CDelRowsCmd>(component, *rows);
    if (!cmd->IsEmpty())
        Record(std::move(cmd));
}

void CNodeCmdMng::RecordInsertRows(ELEMENT::CEaRCps* component, const std::vector<ELEMENT::CEleAndRstBase*>& rows,
                                   int start)
{
    if (component && !rows.empty())
        Record(std::make_unique<CInsertRowsCmd>(component, rows, start));
}

void CNodeCmdMng::RecordLock(ELEMENT::CEaRCps* component, const std::vector<unsigned>& rows, bool lock)
{
    if (component && !rows.empty())
        Record(std::make_unique<CLockRowsCmd>(component, rows, lock));
}

// Unlike the other recording functions this one accepts null on either side and records the
// command all the same.
void CNodeCmdMng::RecordSelect(ELEMENT::CEleAndRstBase* oldNode, ELEMENT::CEleAndRstBase* newNode)
{
    Record(std::make_unique<CSelectCmd>(oldNode, newNode));
}

void CNodeCmdMng::RecordMoveRows(ELEMENT::CEaRCps* composite, const std::vector<unsigned>& indices, bool up,
                                 bool isResult)
{
    if (composite)
        Record(std::make_unique<CMoveRowsCmd>(composite, indices, up, isResult));
}

void CNodeCmdMng::RecordMoveNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* target)
{
    if (node && target)
        Record(std::make_unique<CMoveNodeCmd>(node, target));
}

void CNodeCmdMng::RecordDelNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, int index)
{
    if (node && parent)
        Record(std::make_unique<CDelNodeCmd>(node, parent, index));
}

void CNodeCmdMng::RecordAddNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, std::uint32_t, int index)
{
    if (node && parent)
        Record(std::make_unique<CAddNodeCmd>(node, parent, index));
}

void CNodeCmdMng::RecordReplaceNode(ELEMENT::CEleAndRstBase* newNode, ELEMENT::CEleAndRstBase* oldNode,
                                    ELEMENT::CEaRCps* parent)
{
    if (newNode && oldNode && parent)
        Record(std::make_unique<CReplaceNodeCmd>(newNode, oldNode, parent));
}

void CNodeCmdMng::RecordReplaceFormula(VL_RESULT::FormulatePtr newFormula, VL_RESULT::FormulatePtr oldFormula,
                                       int itemRow, int subRow, ELEMENT::CEaRCps* component)
{
    if (component)
        Record(std::make_unique<CReplaceFormulaCmd>(std::move(newFormula), std::move(oldFormula), itemRow, subRow,
                                                    component));
}

void CNodeCmdMng::DoLast()
{
    // During a run the top of the undo stack is not what the caller has just recorded, so the
    // pending command is taken instead. The command is performed in place and stays where it is.
    CNodeCmd* cmd = m_running ? m_pending.get() : (m_undo.empty() ? nullptr : m_undo.back().get());
    if (cmd)
        cmd->Do(&m_proxy);
}

void CNodeCmdMng::Step(std::vector<std::unique_ptr<CNodeCmd>>& from, std::vector<std::unique_ptr<CNodeCmd>>& to,
                       bool redo)
{
    if (from.empty())
        return;
    std::unique_ptr<CNodeCmd> cmd = std::move(from.back());
    from.pop_back();
    m_running = true;
    // Whatever happens, the command stays on a stack and the flag is cleared.
    struct Finish {
        CNodeCmdMng& mng;
        std::vector<std::unique_ptr<CNodeCmd>>& to;
        std::unique_ptr<CNodeCmd>& cmd;
        // Runs on a normal return and on an exception alike. With 3 commands to undo and none to
        // redo, Undo leaves 2 and 1 even if the command throws. The referenced cmd is declared
        // before this object and so outlives it.
        ~Finish()
        {
            mng.m_running = false;
            to.push_back(std::move(cmd));
        }
    } finish{*this, to, cmd};
    if (redo)
        cmd->Do(&m_proxy);
    else
        cmd->Undo(&m_proxy);
}

void CNodeCmdMng::Undo() { Step(m_undo, m_redo, false); }
void CNodeCmdMng::Redo() { Step(m_redo, m_undo, true); }

void CNodeCmdMng::Clear()
{
    m_undo.clear();
    m_redo.clear();
    m_pending.reset();
}

void CNodeCmdMng::SwapHistory(CEditHistory& history)
{
    // Step holds references to both stacks until it ends; a swap in between would put its command
    // into the other project's history.
    if (m_running)
        throw std::logic_error("edit history swapped while an undo or redo runs");
    m_undo.swap(history.undo);
    m_redo.swap(history.redo);
    m_pending.swap(history.pending);
    ELEMENT::CEaRCps* current = m_proxy.GetCurCps();
    m_proxy.SetCurCps(history.current);
    history.current = current;
}

// These are defined here because the header only forward-declares CNodeCmd, and destroying a
// unique_ptr to it needs the complete type.
CEditHistory::CEditHistory() = default;
CEditHistory::CEditHistory(CEditHistory&&) noexcept = default;
CEditHistory& CEditHistory::operator=(CEditHistory&&) noexcept = default;
CEditHistory::~CEditHistory() = default;
