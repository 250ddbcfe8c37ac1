// Feeds arbitrary bytes to the archive reader through every loading path of the storage
// classes. Anything but the archive layer's own exceptions, or a crash, is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "corestone/storage/nodetree/CIdAndObjs.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "corestone/storage/storageobj/IStorgeObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObArray.h"
#include "platform/archive/CStringArray.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    platform::CMemFile file(bytes);
    // A small buffer exercises the refills.
    platform::CArchive ar(&file, platform::CArchive::load, (data[0] & 0x80) ? 128 : 4096);
    try {
        switch (data[0] % 7) {
        case 0: {
            platform::CObArray objects;
            objects.Serialize(ar);
            break;
        }
        case 1: {
            // Owning reads only: a plain reference may name an element a collection owns,
            // so the harness could not tell which plain results are its own to free.
            std::vector<std::unique_ptr<platform::CObject>> owned;
            while (ar.GetBytesLeft() > 0)
                owned.push_back(ar.ReadOwnedObject(nullptr));
            break;
        }
        case 2: {
            db::CRootTreeNode root;
            root.Load(ar);
            break;
        }
        case 3: {
            db::CIdAndObjs store;
            store.Serialize(ar);
            break;
        }
        case 4: {
            auto object = db::IStorgeObj::CreateObj();
            object->Serialize(ar);
            break;
        }
        case 5: {
            platform::CStringArray texts;
            texts.Serialize(ar);
            platform::CMapStringToString map;
            map.Serialize(ar);
            platform::CDWordArray dwords;
            dwords.Serialize(ar);
            break;
        }
        default: {
            while (ar.GetBytesLeft() > 0) {
                ar.ReadString();
                ar.ReadCount();
                double value = 0;
                ar >> value;
            }
            break;
        }
        }
    } catch (const platform::CException&) {
    }
    return 0;
}

namespace fuzzseeds {

namespace {

// The selector byte, then what the storage classes write.
template <typename Write>
bool seed(const QString& path, char selector, Write write)
{
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        write(ar);
        ar.Close();
    }
    return fuzzsupport::writeFile(path, selector + file.GetData());
}

} // namespace

bool writeSeeds(const QString& folder)
{
    return seed(folder + QStringLiteral("/tree.bin"), 2,
                [](platform::CArchive& ar) {
                    db::CRootTreeNode tree(QStringLiteral("收藏"), 1);
                    const std::uint32_t folderId = tree.NewFolder(1, QStringLiteral("柱"), 1, 0);
                    tree.NewItem(folderId, QStringLiteral("钢柱"), 2, 1);
                    tree.Save(ar, folderId);
                })
        && seed(folder + QStringLiteral("/texts.bin"), 5, [](platform::CArchive& ar) {
               platform::CStringArray texts;
               texts.Add(QStringLiteral("钢"));
               texts.Add(QStringLiteral("Q235"));
               texts.Serialize(ar);
               platform::CMapStringToString map;
               map.SetAt(QStringLiteral("a"), QStringLiteral("1"));
               map.Serialize(ar);
               platform::CDWordArray dwords({7, 0xFFFFFFFFu});
               dwords.Serialize(ar);
           });
}

} // namespace fuzzseeds
