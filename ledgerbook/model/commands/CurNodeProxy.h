#pragma once

#include "include/IChangeFormu.h"
#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/Formulate.h"

#include <QByteArray>
#include <QString>
#include "platform/text/TextTable.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class CPropInfo;
class CStatType;
class IChangeUIShowFrmDoc;
class IParamGridView;
class CNodeCmdMng;

namespace misc {
struct TreeNode;
}
namespace platform {
class CArchive;
}
namespace ELEMENT {
class CEaRCps;
class CEleAndRstBase;
} // namespace ELEMENT

// The working end of the document: the node the user is on and every operation on it. Edits
// go through the undo manager, either as a command carried out at once (its own notice is
// sent) or made directly and then recorded for undo and redo only (no notice now).
class LEDGERBOOK_EXPORT CCurNodeProxy : public IChangeFormu {
public:
    explicit CCurNodeProxy(CNodeCmdMng& cmds);
    ~CCurNodeProxy() override;
    CCurNodeProxy(const CCurNodeProxy&) = delete;
    CCurNodeProxy& operator=(const CCurNodeProxy&) = delete;

    // Queries.
    std::uint32_t GetCurID() const;
    ELEMENT::CEaRCps* GetCurCps() const { return m_cur; }
    bool IsFolder() const;
    ELEMENT::CEaRCps* GetRootCps() const;
    QString GetFullName() const;
    // Id 0: the root folder. Unknown ids give an empty text / add nothing.
    QString GetNodeName(std::uint32_t id) const;
    void GetTreeNodes(std::uint32_t id, std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) const;
    // Id 0: the current node (the root folder when there is none).
    void GetPropertys(std::uint32_t id, std::vector<CPropInfo>& rows) const;
    void GetAllResult(QStringList& cells) const;
    void GetAllResult(platform::CTextTable& cells) const;
    void GetResultAt(int row, QStringList& cells) const;
    bool IsDirectEditFormula(int itemRow, int subRow) const;

    // Selection: a command with its notice; the same node again, or an id not in the tree,
    // changes nothing.
    void SetCurCps(std::uint32_t id, bool unused = false);
    // Without command or notice (the selection command's own step).
    void SetCurCps(ELEMENT::CEaRCps* node) { m_cur = node; }
    void SetCurItem(int itemRow, int subRow);

    // Tree edits.
    // Inserts `node` under the current node; false (the node stays the caller's) when there
    // is none, when it may not hold such a node, or when the project would nest too deeply.
    bool AddCps(ELEMENT::CEleAndRstBase* node);
    void DelCurCps();
    void DelCps(std::uint32_t id);
    void MoveNode(std::uint32_t id, std::uint32_t targetId);
    void MoveNode(std::uint32_t id, std::uint32_t otherId, bool up);
    void OnNewProject();
    void DeleteContents();
    void SerializeRoot(platform::CArchive& ar, bool convert);

    // Result rows of the current component.
    int InsResultToCurElement(int row);
    void DelResult(int row);
    void DelResult(const std::vector<unsigned>& rows);
    void MoveResult(const std::vector<unsigned>& rows, bool up);
    void LockItem(const std::vector<unsigned>& rows, bool lock);
    // Takes the rows (new, not yet in the tree) into the component from `row` on (-1: the end).
    void PasteInResult(const std::vector<ELEMENT::CEleAndRstBase*>& rows, int row);
    void SetResultVal(int itemRow, int subRow, int col, const QString& text);
    bool EditItemByDlg(int row, int col);

    // Edits of the current node itself, each on a registered copy that takes its place.
    void SetNodeProperty(std::uint32_t id, const CPropInfo& row);
    void SetParamVal(int row, const QString& text);
    bool EditMarcoParam();

    void RefreshCacheSpec();
    void ShowParamProperty(IParamGridView* grid);
    void Total(bool whole, const CStatType& kind);
    // Appends the node (new, not yet in the tree) as the last child of the current node.
    // false, the node staying the caller's, when it would nest too deeply.
    bool PasteInElementOrFolder(ELEMENT::CEleAndRstBase* node);

    // The node clipboard. With rows: those rows of the current component; otherwise the
    // current node (the root folder goes as a folder named after the project).
    bool Copy2Clipboard(const std::vector<unsigned>* rows);
    // From the shared kind word alone: folders and components fit a folder, rows a component.
    bool IsCanPaste() const;
    bool PasteFrmClipboard(int row);

    void SetChangeNotify(IChangeUIShowFrmDoc* sink);

    // Favourites.
    // A node rebuilt from favourite bytes, upgraded like a node read from a file; false when
    // the bytes do not read as a node.
    bool AddFrmEleFav(const QString& name, const QByteArray& bytes);

    // Notices for the commands.
    void DelNodeNotify(std::uint32_t parentId, int index, std::uint32_t id, bool isResult);
    void InsertNodeNotify(std::uint32_t parentId, int index, std::uint32_t id, bool isResult);
    void ReplaceNodeNotify(std::uint32_t parentId, int index, ELEMENT::CEleAndRstBase* node, bool isResult);
    void MoveNodeNotify(std::uint32_t id, int index, bool up, bool isResult);

    // IChangeFormu.
    void ChangeFormuToDirect(int itemRow, int subRow) override;
    void ChangeFormuToParam(int itemRow, int subRow, quintptr group, quintptr formula,
                            const std::map<QString, QString>& values) override;

    // Puts the proxy back into registry slots 1 and 6.
    void FillSlots();

private:
    ELEMENT::CEleAndRstBase* Find(std::uint32_t id) const;
    // Puts a registered copy in the current node's place, records the replace and makes the
    // copy current.
    void PutEditedCopy(std::unique_ptr<ELEMENT::CEleAndRstBase> copy);
    // Records the formula of that cell as a replace-formula command and carries it out.
    void ReplaceFormula(int itemRow, int subRow, VL_RESULT::FormulatePtr formula);

    CNodeCmdMng& m_cmds;
    ELEMENT::CEaRCps* m_cur = nullptr;
};
