// Feeds arbitrary bytes to the favourites store (first byte even) or to an ".elf" export
// file (odd): every favourite read is put into the open project as the user's "add from
// favourites" does, and the store is saved and read again. A crash, an exception, or a saved
// store that does not read back is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "merovast/favorites/store/EleFavStore.h"

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void addToProject(const QByteArray& bytes)
{
    CCurNodeProxy& proxy = CNodeCmdMng::Singleton().GetCurNodeProxy();
    proxy.SetCurCps(proxy.GetRootCps());
    proxy.AddFrmEleFav(QStringLiteral("收藏"), bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::answerMessageBoxes();
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    ELEMENT::CProjectBody::EmptyModel();
    CNodeCmdMng::Singleton().GetCurNodeProxy().OnNewProject();
    QString error;
    if (data[0] & 1) {
        const QString path = fuzzsupport::writeInput(QStringLiteral("input.elf"), bytes);
        if (const std::optional<QByteArray> favourite = elf::Read(path, &error))
            addToProject(*favourite);
    } else {
        const QString path = fuzzsupport::writeInput(QStringLiteral("elementfav.efv"), bytes);
        CEleFavStore store;
        if (store.Load(path, &error) == CEleFavStore::LoadResult::loaded) {
            std::vector<std::uint32_t> items;
            store.Tree().GetAllIdsNotFolder(1, items);
            for (std::size_t i = 0; i < items.size() && i < 16; ++i) {
                if (const std::optional<QByteArray> favourite = store.GetFavorite(items[i]))
                    addToProject(*favourite);
            }
            const QString copy = fuzzsupport::workFolder() + QStringLiteral("/copy.efv");
            if (store.Save(copy, store.Tree().GetSelId(), &error)) {
                CEleFavStore again;
                if (again.Load(copy, &error) != CEleFavStore::LoadResult::loaded)
                    std::abort();
            }
        }
    }
    CNodeCmdMng::Singleton().Clear();
    ELEMENT::CProjectBody::EmptyModel();
    return 0;
}

namespace fuzzseeds {

// The stored form of a favourite is the component's own record, as "add to favourites"
// takes it from the project.
bool writeSeeds(const QString& folder)
{
    CElmntStlStct60 component(QStringLiteral("钢柱"));
    component.SetCoef(2);
    const QByteArray favourite = ELEMENT::Save2ObjectBytes(component);
    CEleFavStore store;
    const std::uint32_t columns = store.Tree().NewFolder(1, QStringLiteral("柱"), 1, CEleFavStore::folderType);
    store.AddItem(columns, QStringLiteral("钢柱"), favourite);
    store.AddItem(1, QStringLiteral("空"), favourite);
    QByteArray stored = store.ToBytes(columns);
    QString error;
    QByteArray elfBytes;
    const QString elfPath = folder + QStringLiteral("/item.elf.tmp");
    if (!elf::Write(elfPath, favourite, &error))
        return false;
    {
        QFile file(elfPath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        elfBytes = file.readAll();
    }
    QFile::remove(elfPath);
    // The first byte chooses the reader.
    return fuzzsupport::writeFile(folder + QStringLiteral("/store.efv"), '\0' + stored)
        && fuzzsupport::writeFile(folder + QStringLiteral("/empty.efv"), '\0' + CEleFavStore().ToBytes(1))
        && fuzzsupport::writeFile(folder + QStringLiteral("/item.elf"), '\1' + elfBytes);
}

} // namespace fuzzseeds
