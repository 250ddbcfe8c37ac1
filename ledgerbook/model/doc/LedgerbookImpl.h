#pragma once

#include "corestone/services/TreeNode.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QByteArray>
#include <QString>
#include "platform/text/TextTable.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class CPropInfo;
class IChangeUIShowFrmDoc;
class IParamGridView;

namespace platform {
class CArchive;
}
namespace report {
class ITotalPageView;
}

// The one door of the application layer to the project document. The object holds nothing:
// every operation reaches the model's process-wide singletons, so all interface objects see
// the same tree, undo stacks and clipboard. Operations that change the project mark every
// report table stale, so the next total pass rebuilds them.
class LEDGERBOOK_EXPORT CLedgerbookImpl {
public:
    // "CLedgerbookFormatVer1" or "CLedgerbookFormatVer2" (exact); any other name throws
    // std::exception.
    static std::unique_ptr<CLedgerbookImpl> CreateObj(const QString& formatName);

    virtual void SetChangeNotify(IChangeUIShowFrmDoc* sink) = 0;
    virtual void AddToEleFav() = 0;
    virtual void AddFrmEleFav(const QString& name, const QByteArray& bytes) = 0;
    // False when nothing went to the clipboard (no current node, nothing to copy).
    virtual bool Copy2Clipboard(const std::vector<unsigned>* rows) = 0;
    virtual void DelCurCps() = 0;
    virtual void DelCps(std::uint32_t id) = 0;
    virtual void DeleteContents() = 0;
    virtual void DelResult(const std::vector<unsigned>& rows) = 0;
    virtual bool EditItemByDlg(int row, int col) = 0;
    virtual bool EditMarcoParam() = 0;
    virtual QString GetResultClassName() = 0;
    virtual QString GetFormatName() = 0;
    virtual std::uint32_t GetCurID() = 0;
    virtual void GetPropertys(std::uint32_t id, std::vector<CPropInfo>& rows) = 0;
    virtual QString GetNodeName(std::uint32_t id) = 0;
    virtual void GetTreeNodes(std::uint32_t id, std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) = 0;
    virtual void GetAllResult(QStringList& cells) = 0;
    // The same cells in one block, for components of many items.
    virtual void GetAllResult(platform::CTextTable& cells);
    virtual void GetResultAt(int row, QStringList& cells) = 0;
    // The MIME type under which nodes go on the system clipboard.
    virtual QString GetClipboardFormat() = 0;
    virtual bool IsCanPaste() = 0;
    virtual void LockItem(const std::vector<unsigned>& rows, bool lock) = 0;
    virtual void MoveNode(std::uint32_t id, std::uint32_t targetId) = 0;
    // Moves the current node among its siblings; the ids are not used.
    virtual void MoveNode(std::uint32_t id, std::uint32_t otherId, bool up) = 0;
    virtual void MoveResult(const std::vector<unsigned>& rows, bool up) = 0;
    virtual bool IsFolder() = 0;
    virtual int InsResultToCurElement(int row) = 0;
    virtual bool IsRedoCmdValid() = 0;
    virtual bool IsUndoCmdValid() = 0;
    // The three adders put the new node last under the current node (undoable) and send no
    // notice: the caller inserts the returned tree item itself.
    virtual misc::TreeNode NewElement(const QString& name) = 0;
    virtual misc::TreeNode NewParamElement(const QString& templateName) = 0;
    virtual void OnNewProject() = 0;
    virtual misc::TreeNode NewFolder() = 0;
    virtual void PasteFrmClipboard(int row) = 0;
    virtual void Redo() = 0;
    virtual void RefreshCacheSpec() = 0;
    // The project-file body: result structures, element tree, report section. A load that
    // fails leaves the open project as it was, its undo and redo included.
    virtual void Serialize(platform::CArchive& ar, bool convert) = 0;
    virtual void SetResultVal(int itemRow, int subRow, int col, const QString& text) = 0;
    virtual void SetCurCps(std::uint32_t id) = 0;
    virtual void SetNodeProperty(std::uint32_t id, const CPropInfo& row) = 0;
    virtual void SetParamVal(int row, const QString& text) = 0;
    virtual void ShowParamProperty(IParamGridView* grid) = 0;
    virtual void RefreshTotalPage(report::ITotalPageView* view) = 0;
    virtual void Undo() = 0;
    // Leaves the model untouched.
    virtual ~CLedgerbookImpl();
    virtual void Reserved() = 0;

protected:
    CLedgerbookImpl() = default;
};
