// Copying and pasting objects through the private drawing clipboard format, carried as a
// MIME type with the archive bytes of the object list.
#include "plotpad/model/GraphDoc.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using platform::CArchive;

namespace {

int g_pasteOffset = 0;

// QGuiApplication::clipboard needs a GUI application object; without one this gives null, and Copy
// and Paste return false.
QClipboard* clipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

} // namespace

int CGraphDoc::pasteOffset() { return g_pasteOffset; }
void CGraphDoc::setPasteOffset(int offset) { g_pasteOffset = offset; }

QString CGraphDoc::clipboardMimeType()
{
    return QStringLiteral("application/x-vorlin-50B41407-8570-424b-AD3A-9CAFF67C8CAE");
}

QByteArray CGraphDoc::objectsToBytes(CShowObjCps& objects)
{
    platform::CMemFile file;
    CArchive ar(&file, CArchive::store);
    objects.Serialize(ar);
    // Close flushes buffered bytes into the memory file, so it must come before GetData.
    ar.Close();
    return file.GetData();
}

void CGraphDoc::objectsFromBytes(const QByteArray& bytes, CShowObjCps& objects)
{
    platform::CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    objects.Serialize(ar);
}

bool CGraphDoc::Copy()
{
    setPasteOffset(10);
    QClipboard* board = clipboard();
    if (!board)
        return false;
    QByteArray bytes;
    try {
        bytes = objectsToBytes(m_store->m_selected);
    } catch (const std::exception&) {
        return false;
    }
    auto* data = new QMimeData;
    data->setData(clipboardMimeType(), bytes);
    // The clipboard takes ownership of `data`, so it is not deleted here.
    board->setMimeData(data);
    return true;
}

bool CGraphDoc::Cut()
{
    if (!Copy())
        return false;
    m_store->m_selected.RemoveAll();
    // Copy has set the offset to 10, which keeps a paste clear of the originals. After a cut these
    // are gone, so the first paste lands at their old place and the second 10 pixels right and
    // down.
    setPasteOffset(0);
    m_bModified = true;
    return true;
}

bool CGraphDoc::Paste()
{
    m_bModified = true;
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data || !data->hasFormat(clipboardMimeType()))
        return false;
    // Reading into a local list keeps a failed read out of the drawing; objects read so far are
    // deleted with the list.
    CShowObjCps pasted;
    try {
        objectsFromBytes(data->data(clipboardMimeType()), pasted);
    } catch (const std::exception&) {
        return false;
    }
    const QPoint offset(pasteOffset(), pasteOffset());
    for (int i = 0; i < pasted.GetSize(); ++i)
        pasted.GetAt(i)->MoveBy(offset);
    // Repeated pastes after one Copy are shifted by 10, 20, 30 and so on, so they do not cover
    // each other.
    setPasteOffset(pasteOffset() + 10);
    Select(nullptr, false);
    pasted.MoveTo(m_store->m_selected, nullptr);
    return true;
}
