/*
 * Turns a node or a choice of rows into one block of bytes for the clipboard, and such a block
 * back into nodes in the tree. The block starts with its kind, followed by either one node record
 * or an object array of rows. Copy also writes the kind to a word of shared memory, which answers
 * IsResultOnClipboard; Paste goes by the kind inside the block instead. Paste works in two stages:
 * it reads and checks everything into owning pointers, then hands the nodes to the current-node
 * proxy.
 */
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"

#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/clipboard/ClipboardAccess.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObArray.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using ELEMENT::CEaRCps;
using ELEMENT::CEleAndRstBase;

namespace {

const char* const kindWordName = "/9875AC0C-7D8F-41f3-AACB-BF4431178DB9";

// The 4-byte word that every running instance maps; null when it could not be mapped, and
// then copying and the paste check have no kind to write or read.
class KindWord {
public:
    KindWord() { Map(kindWordName); }
    ~KindWord() { Unmap(); }

    void Map(const QByteArray& name)
    {
        // The old mapping goes first, so mapping another name does not leak it. If a later step
        // fails the pointer stays null: Get then answers 0 and Set does nothing.
        Unmap();
        // Opens the word another instance has made, or makes it; the mode limits it to the same
        // user.
        const int fd = shm_open(name.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0)
            return;
        // A new object is empty: giving it its 4 bytes makes it read 0.
        struct stat info {};
        // A word that already has its size is left alone, so an instance that starts later still
        // sees the kind copied before.
        if (fstat(fd, &info) == 0 && info.st_size < static_cast<off_t>(sizeof(std::uint32_t)))
            (void)ftruncate(fd, sizeof(std::uint32_t));
        void* mapped = mmap(nullptr, sizeof(std::uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        // The mapping stays valid without the descriptor.
        close(fd);
        if (mapped != MAP_FAILED)
            m_word = static_cast<std::uint32_t*>(mapped);
    }
    std::uint32_t Get() const { return m_word ? *m_word : 0; }
    void Set(std::uint32_t kind)
    {
        if (m_word)
            *m_word = kind;
    }

private:
    void Unmap()
    {
        // This ends only the process's own view; the shared word and its value remain for the
        // other instances.
        if (m_word)
            munmap(m_word, sizeof(std::uint32_t));
        m_word = nullptr;
    }

    std::uint32_t* m_word = nullptr;
};

KindWord& kindWord()
{
    // Being local, the word is mapped on the first call, even if that comes from the start-up code
    // of another source file.
    static KindWord word;
    return word;
}

// Mapped while the library loads, as other instances expect the word to exist.
[[maybe_unused]] const bool kindWordMapped = (kindWord(), true);

std::atomic<IClipboardAccess*> installedClipboard{nullptr};
std::atomic<IClipboardAccess*> defaultClipboard{nullptr};

// The bytes of one node record (kind 1 or 2) or of rows (kind 3) after the kind.
QByteArray clipBlock(std::uint32_t kind, CEleAndRstBase* node, const std::vector<CEleAndRstBase*>& rows)
{
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    // The kind leads the block because Paste must know it before it can choose how to read the
    // rest.
    ar << kind;
    if (kind == CLedgerbookClipFormat::kindRows) {
        // A CObArray's own form: the count, then each row as an object.
        ar.WriteCount(rows.size());
        for (CEleAndRstBase* row : rows)
            ar.WriteObject(row);
    } else {
        node->SaveRecord(ar);
    }
    ar.Close();
    return file.GetData();
}

} // namespace

CLedgerbookClipFormat& CLedgerbookClipFormat::Singleton()
{
    static CLedgerbookClipFormat format;
    return format;
}

CLedgerbookClipFormat::CLedgerbookClipFormat()
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CLIP_FORMAT, this);
}

CLedgerbookClipFormat::~CLedgerbookClipFormat()
{
    // Clears the slot so that it does not keep a pointer to a deleted object.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CLIP_FORMAT, nullptr);
}

QString CLedgerbookClipFormat::MimeType()
{
    return QStringLiteral("application/x-vorlin-2E2823E9-EE11-48ab-A8C1-B917A89BB24A");
}

void CLedgerbookClipFormat::SetClipboard(IClipboardAccess* clipboard) { installedClipboard = clipboard; }
void CLedgerbookClipFormat::SetDefaultClipboard(IClipboardAccess* clipboard) { defaultClipboard = clipboard; }
void CLedgerbookClipFormat::UseKindWordName(const QByteArray& name) { kindWord().Map(name); }

IClipboardAccess* CLedgerbookClipFormat::Clipboard() const
{
    // The pointer is loaded once, so the value tested is the value returned even if another thread
    // changes it in between.
    IClipboardAccess* clipboard = installedClipboard;
    return clipboard ? clipboard : defaultClipboard.load();
}

bool CLedgerbookClipFormat::IsResultOnClipboard() const { return GetKind() == kindRows; }
std::uint32_t CLedgerbookClipFormat::GetKind() const { return kindWord().Get(); }
void CLedgerbookClipFormat::SetKind(std::uint32_t kind) { kindWord().Set(kind); }

bool CLedgerbookClipFormat::Copy(CEleAndRstBase* node, const std::vector<unsigned>* rows)
{
    IClipboardAccess* clipboard = Clipboard();
    // A result row is not copied as a node of its own; it goes through its component and a row
    // index. The cast to a composite below depends on this check.
    if (!clipboard || !node || node->IsResult())
        return false;
    auto* composite = static_cast<CEaRCps*>(node);
    std::uint32_t kind = composite->IsFolder() ? kindFolder : kindComponent;
    std::vector<CEleAndRstBase*> picked;
    if (rows && !rows->empty()) {
        kind = kindRows;
        // Rows enter the block in the order of the indexes given: 4, 1 puts row 4 ahead of row 1.
        // An index without a child is skipped, and Copy fails only if none is left.
        for (unsigned index : *rows)
            if (CEleAndRstBase* row = composite->ChildAt(static_cast<int>(index)))
                picked.push_back(row);
        if (picked.empty())
            return false;
    }
    // The block is complete before the shared word or the clipboard is touched, so an exception
    // while saving leaves both describing the former copy.
    const QByteArray block = clipBlock(kind, node, picked);
    SetKind(kind);
    clipboard->SetData(MimeType(), block);
    return true;
}

bool CLedgerbookClipFormat::Paste(CCurNodeProxy& proxy, int row)
{
    IClipboardAccess* clipboard = Clipboard();
    if (!clipboard || !clipboard->HasFormat(MimeType()))
        return false;
    CEaRCps* current = proxy.GetCurCps();
    if (!current)
        return false;
    // Everything is read before anything goes into the tree, so a block that fails half
    // way leaves the project as it was.
    std::vector<std::unique_ptr<CEleAndRstBase>> pastedRows;
    // Until the tree takes them, the nodes belong to these pointers, so each early return or
    // exception deletes them.
    std::unique_ptr<CEleAndRstBase> pastedNode;
    std::uint32_t kind = kindNone;
    try {
        platform::CMemFile file(clipboard->Data(MimeType()));
        platform::CArchive ar(&file, platform::CArchive::load);
        ar >> kind;
        if (kind == kindRows) {
            platform::CObArray read;
            read.Serialize(ar);
            // Taken from the back, as taking the first of many would move the rest each time.
            pastedRows.reserve(static_cast<std::size_t>(read.GetSize()));
            while (!read.IsEmpty()) {
                std::unique_ptr<platform::CObject> object = read.DetachAt(read.GetSize() - 1);
                auto* node = dynamic_cast<CEleAndRstBase*>(object.get());
                // The cast also gives null for an empty entry, so one of those, or an object that
                // is not a result row, refuses the whole block.
                if (!node || !node->IsResult())
                    throw platform::CArchiveException(platform::CArchiveException::badClass, QString());
                // Ownership passes from the object to the list here. The room reserved above keeps
                // emplace_back from allocating, so it cannot throw and lose the row in between.
                object.release();
                pastedRows.emplace_back(node);
            }
            // Rows A, B, C were detached as C, B, A; this restores the copied order.
            std::reverse(pastedRows.begin(), pastedRows.end());
        } else if (kind == kindFolder || kind == kindComponent) {
            pastedNode = ELEMENT::MakeNodeFromRecord(ar);
            pastedNode->LoadRecord(ar);
            // A block marked as a folder or component must not bring in a result row, which would
            // end up directly in a folder.
            if (pastedNode->IsResult())
                throw platform::CArchiveException(platform::CArchiveException::badClass, QString());
        }
    } catch (...) {
        VL_RESULT::ILedgerbookUI::Get().ShowMessage(QStringLiteral("粘贴出错！"));
        return false;
    }

    if (kind == kindRows) {
        // Rows go into a component only.
        if (current->IsFolder())
            return false;
        std::vector<CEleAndRstBase*> rows;
        // From here on the rows no longer belong to this function; PasteInResult gets plain
        // pointers.
        for (auto& pasted : pastedRows)
            rows.push_back(pasted.release());
        proxy.PasteInResult(rows, row);
    } else if (pastedNode) {
        // A component holds rows, not folders or components.
        if (!current->IsFolder())
            return false;
        // The node is only lent for the call. If the proxy refuses it, the owning pointer deletes
        // it on return; if it is accepted, the release below keeps the tree from holding a deleted
        // node.
        if (!proxy.PasteInElementOrFolder(pastedNode.get()))
            return false;
        pastedNode.release();
    }
    return true;
}
