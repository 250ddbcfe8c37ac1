/*
 * Implements the document interface as a thin layer: calls go to the current-node proxy or the
 * undo manager, and those that edit the project also mark the reports stale. New components,
 * parametric components and folders share one path, add, which settles who owns the node and
 * describes it for the tree view. Serialize writes or replaces the whole project. The two formats
 * share all of this and differ in their name, by which CreateObj picks one.
 */
#include "ledgerbook/model/doc/LedgerbookImpl.h"

#include "formwell/model/vlSingleton.h"
#include "include/IEleFavorite.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/templates/ElementTemplate.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/StlSTotalTbl.h"
#include "platform/archive/CArchive.h"

#include <exception>
#include <stdexcept>

CLedgerbookImpl::~CLedgerbookImpl() = default;

// The fallback for a text table: it collects the cells as a string list through the other overload
// and appends them in one go. The document class below overrides it and asks the proxy directly.
void CLedgerbookImpl::GetAllResult(platform::CTextTable& cells)
{
    QStringList texts;
    GetAllResult(texts);
    cells.appendList(texts);
}

namespace {

// The proxy lives inside the undo manager, so the first call from anywhere also creates that
// manager and fills its registry slots.
CCurNodeProxy& proxy() { return CNodeCmdMng::Singleton().GetCurNodeProxy(); }
void markStale() { CReportCatalogue::Singleton().SetAllStale(true); }

// Everything but the format name; both formats behave alike.
class CLedgerbookDoc : public CLedgerbookImpl {
public:
    void SetChangeNotify(IChangeUIShowFrmDoc* sink) override { proxy().SetChangeNotify(sink); }
    void AddToEleFav() override
    {
        // With no current node, or a folder as the current node, the call does nothing.
        ELEMENT::CEaRCps* node = proxy().GetCurCps();
        // Only a component can be inserted back from the favourites.
        if (!node || proxy().IsFolder())
            return;
        IEleFavorite* favorites = nullptr;
        // Only the lookup stands inside the try, which reports an empty slot as an overflow_error.
        // The same exception thrown while the node is saved or added is not swallowed.
        try {
            favorites = static_cast<IEleFavorite*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_ELE_FAVORITE));
        } catch (const std::overflow_error&) {
            return; // no favourites manager in this process
        }
        // The favourite receives the node as bytes and not as a pointer, so later edits or
        // deletion of the node do not reach it.
        favorites->AddToFavorite(ELEMENT::Save2ObjectBytes(*node), node->GetPlainName());
    }
    void AddFrmEleFav(const QString& name, const QByteArray& bytes) override
    {
        proxy().AddFrmEleFav(name, bytes);
        markStale();
    }
    bool Copy2Clipboard(const std::vector<unsigned>* rows) override { return proxy().Copy2Clipboard(rows); }
    void DelCurCps() override
    {
        proxy().DelCurCps();
        markStale();
    }
    void DelCps(std::uint32_t id) override
    {
        proxy().DelCps(id);
        markStale();
    }
    void DeleteContents() override
    {
        // The undo stacks point at nodes, so they go with the tree and the registry.
        ELEMENT::CProjectBody::EmptyModel();
        CReportCatalogue::Singleton().DeleteAll();
        markStale();
    }
    void DelResult(const std::vector<unsigned>& rows) override
    {
        proxy().DelResult(rows);
        markStale();
    }
    // The dialog may end without a change, so the reports are marked stale only when the proxy
    // answers true. The parameter dialog below is treated the same way.
    bool EditItemByDlg(int row, int col) override { return staleIf(proxy().EditItemByDlg(row, col)); }
    bool EditMarcoParam() override { return staleIf(proxy().EditMarcoParam()); }
    QString GetResultClassName() override { return QStringLiteral("CStlStructResult3"); }
    std::uint32_t GetCurID() override { return proxy().GetCurID(); }
    void GetPropertys(std::uint32_t id, std::vector<CPropInfo>& rows) override { proxy().GetPropertys(id, rows); }
    QString GetNodeName(std::uint32_t id) override { return proxy().GetNodeName(id); }
    void GetTreeNodes(std::uint32_t id, std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) override
    {
        proxy().GetTreeNodes(id, parentId, nodes);
    }
    void GetAllResult(QStringList& cells) override { proxy().GetAllResult(cells); }
    void GetAllResult(platform::CTextTable& cells) override { proxy().GetAllResult(cells); }
    void GetResultAt(int row, QStringList& cells) override { proxy().GetResultAt(row, cells); }
    QString GetClipboardFormat() override { return CLedgerbookClipFormat::MimeType(); }
    bool IsCanPaste() override { return proxy().IsCanPaste(); }
    void LockItem(const std::vector<unsigned>& rows, bool lock) override { proxy().LockItem(rows, lock); }
    void MoveNode(std::uint32_t id, std::uint32_t targetId) override
    {
        proxy().MoveNode(id, targetId);
        markStale();
    }
    void MoveNode(std::uint32_t id, std::uint32_t otherId, bool up) override
    {
        proxy().MoveNode(id, otherId, up);
        markStale();
    }
    void MoveResult(const std::vector<unsigned>& rows, bool up) override
    {
        proxy().MoveResult(rows, up);
        markStale();
    }
    bool IsFolder() override { return proxy().IsFolder(); }
    int InsResultToCurElement(int row) override
    {
        // Marked first because the proxy's answer is returned directly. The reports therefore
        // count as stale even when no row was inserted.
        markStale();
        return proxy().InsResultToCurElement(row);
    }
    bool IsRedoCmdValid() override { return CNodeCmdMng::Singleton().IsRedoCmdValid(); }
    bool IsUndoCmdValid() override { return CNodeCmdMng::Singleton().IsUndoCmdValid(); }
    // New components are made in layout 60 from the start; the older layouts are met only when
    // reading.
    misc::TreeNode NewElement(const QString& name) override { return add(std::make_unique<CElmntStlStct60>(name)); }
    misc::TreeNode NewParamElement(const QString& templateName) override
    {
        // A template that yields no object gives null here, which add answers with an empty tree
        // node.
        return add(ELEMENT::kxElementTemplate::Singleton().CreateObj(templateName));
    }
    void OnNewProject() override
    {
        proxy().OnNewProject();
        markStale();
    }
    misc::TreeNode NewFolder() override
    {
        auto folder = std::make_unique<CElementFolder>();
        folder->SetName(QStringLiteral("新构件夹"));
        return add(std::move(folder));
    }
    void PasteFrmClipboard(int row) override
    {
        proxy().PasteFrmClipboard(row);
        markStale();
    }
    void Redo() override
    {
        // Redo and Undo do not tell whether a command ran, so the reports are marked stale even
        // when the stack was empty.
        CNodeCmdMng::Singleton().Redo();
        markStale();
    }
    void RefreshCacheSpec() override
    {
        proxy().RefreshCacheSpec();
        markStale();
    }
    void Serialize(platform::CArchive& ar, bool) override
    {
        // The catalogue installs itself as the body's report section when first made.
        CReportCatalogue::Singleton();
        // Both directions need the catalogue's section in place, so the catalogue is touched
        // before the branch and not in one of its arms.
        if (ar.IsStoring())
            ELEMENT::CProjectBody::Serialize(ar);
        else
            ELEMENT::CProjectBody::LoadReplacing(ar);
        // The node that was current before belongs to the replaced project, so a loaded one starts
        // at its root. A load that throws does not get this far, and storing leaves the current
        // node alone.
        if (ar.IsLoading() && ELEMENT::CTreeHolder::Singleton().HasRoot())
            proxy().SetCurCps(proxy().GetRootCps());
    }
    void SetResultVal(int itemRow, int subRow, int col, const QString& text) override
    {
        proxy().SetResultVal(itemRow, subRow, col, text);
        markStale();
    }
    void SetCurCps(std::uint32_t id) override { proxy().SetCurCps(id, true); }
    void SetNodeProperty(std::uint32_t id, const CPropInfo& row) override
    {
        proxy().SetNodeProperty(id, row);
        markStale();
    }
    void SetParamVal(int row, const QString& text) override
    {
        proxy().SetParamVal(row, text);
        markStale();
    }
    void ShowParamProperty(IParamGridView* grid) override { proxy().ShowParamProperty(grid); }
    void RefreshTotalPage(report::ITotalPageView* view) override { CStlSTotalTbl::Singleton().ShowTotalPage(view); }
    void Undo() override
    {
        CNodeCmdMng::Singleton().Undo();
        markStale();
    }
    void Reserved() override {}

private:
    // Passes the answer through unchanged, so that a caller can mark the reports and return in one
    // expression.
    static bool staleIf(bool changed)
    {
        if (changed)
            markStale();
        return changed;
    }
    // Adds a new composite last under the current node and describes it for the tree.
    static misc::TreeNode add(std::unique_ptr<ELEMENT::CEaRCps> made)
    {
        // Read before AddCps, so that it names the node that was current when the call came in,
        // whatever adding does to the selection.
        const std::uint32_t parentId = proxy().GetCurID();
        if (!made)
            return {};
        // The plain pointer outlives the release below and is still needed for the name, id and
        // image index of the answer.
        ELEMENT::CEaRCps* node = made.get();
        // No current node, or one that may not hold it: the node and its rows go.
        if (!proxy().AddCps(node)) {
            // An empty tree node tells the caller that nothing was added. The reports are not
            // marked, since the project is as it was.
            discard(std::move(made));
            return {};
        }
        // Ownership is given up only after AddCps has accepted the node. From then on it belongs
        // to the registry, and keeping the unique_ptr would delete a node that the tree still
        // uses.
        made.release();
        markStale();
        return misc::TreeNode(node->GetName(), node->GetId(), parentId, node->GetImageIndex());
    }
    // A node that found no place: its rows went into the registry when it made them.
    static void discard(std::unique_ptr<ELEMENT::CEaRCps> node)
    {
        // Takes index 0 each time because removal shortens the list: with 3 rows the count goes 3,
        // 2, 1, 0. Counting an index upwards would skip rows. Each child leaves its parent before
        // the registry releases it, so the parent never points at a released row. The node itself
        // goes when the unique_ptr ends.
        while (node->ChildCount() > 0) {
            ELEMENT::CEleAndRstBase* child = node->ChildAt(0);
            node->RemoveChild(child);
            ELEMENT::CNodeIdRegistry::Singleton().Release(child);
        }
    }
};

class CLedgerbookFormatVer1 final : public CLedgerbookDoc {
public:
    // The name must match the text CreateObj compares with, so that a document can be made again
    // from its own format name. The same holds for the second format.
    QString GetFormatName() override { return QStringLiteral("CLedgerbookFormatVer1"); }
};

class CLedgerbookFormatVer2 final : public CLedgerbookDoc {
public:
    QString GetFormatName() override { return QStringLiteral("CLedgerbookFormatVer2"); }
};

} // namespace

// The comparison is exact, including case. The result is never null: an unknown name throws, so
// callers must be ready for the exception rather than test the pointer.
std::unique_ptr<CLedgerbookImpl> CLedgerbookImpl::CreateObj(const QString& formatName)
{
    if (formatName == QLatin1String("CLedgerbookFormatVer1"))
        return std::make_unique<CLedgerbookFormatVer1>();
    if (formatName == QLatin1String("CLedgerbookFormatVer2"))
        return std::make_unique<CLedgerbookFormatVer2>();
    throw std::exception();
}
