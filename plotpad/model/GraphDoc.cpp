/*
 * Ties one drawing to its .pld file: it loads, saves and asks before changes are lost, and also
 * adds and selects objects. Open and New go through askToSave before they touch the content.
 * Saving runs through save and writeFile into the same Serialize that Open uses for reading.
 * Objects point at layers, so the layers must outlive them, which fixes the order of teardown
 * here.
 */
#include "plotpad/model/GraphDoc.h"

#include "plotpad/model/GraphUi.h"
#include "plotpad/model/OwnedArray.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/file/WriteError.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <stdexcept>

using platform::CArchive;

namespace {

const QString kSaveQuestion = QStringLiteral("文件中的图形已经改变，想保存文件吗？");

// The reason follows the cause number, as the user cannot read the number.
[[noreturn]] void throwSaveError(const QString& path, const platform::CFileException& error)
{
    const QString text = platform::formatText(u"打开 %s 出错(CFileException错误号= %i)：%s。", path, error.m_cause,
                                              platform::writeFailureReason(error));
    // what() holds bytes, so the text leaves in the ANSI code page and not as UTF-16.
    throw std::overflow_error(platform::toAnsi(text).toStdString());
}

QString describe(const std::exception& e)
{
    if (const auto* ce = dynamic_cast<const platform::CException*>(&e))
        return ce->GetErrorMessage();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

CGraphDoc::CGraphDoc()
    : m_layers(std::make_unique<CGraphLayerArray>())
    , m_store(std::make_unique<CGraphObjStoreV2>())
{
}

CGraphDoc::~CGraphDoc()
{
    // Objects first: their show implementations point at the layers.
    m_store.reset();
    m_layers.reset();
}

void CGraphDoc::Draw(CGraphDC& dc) { m_store->Draw(dc); }

void CGraphDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << QStringLiteral("2.0");
        m_layers->Serialize(ar);
        m_store->Serialize(ar, m_layers.get());
        return;
    }
    const QString version = ar.ReadString();
    if (version != u"2.0" && version != u"1.0")
        throwFormatError(ar, QStringLiteral("unknown drawing version \"%1\"").arg(version));
    // Both parts are read into locals, so an exception on the way leaves the current drawing as it
    // was. The layers come first in the file because the store resolves its objects against them.
    auto layers = std::make_unique<CGraphLayerArray>();
    layers->Serialize(ar);
    auto store = std::make_unique<CGraphObjStoreV2>();
    if (version == u"2.0")
        store->Serialize(ar, layers.get());
    else
        store->SerializeV1(ar, layers.get());
    // The old objects go while the old layers still exist; in the other order they would briefly
    // point at deleted layers.
    m_store = std::move(store);
    m_layers = std::move(layers);
}

void CGraphDoc::ClearContent()
{
    m_store->Clear();
    m_layers->RemoveAll();
}

CGraphDoc::SaveAnswer CGraphDoc::askToSave(bool allowCancel)
{
    if (!m_bModified)
        return SaveAnswer::NotSaved;
    const unsigned type = (allowCancel ? platform::MB_YESNOCANCEL : platform::MB_YESNO) | platform::MB_ICONQUESTION;
    switch (platform::messageBox(kSaveQuestion, QString(), type)) {
    // A save cancelled in the file dialog counts as Stop, so the caller does not discard the
    // changes; a failed write throws out of here instead.
    case platform::IDYES: return save() ? SaveAnswer::Saved : SaveAnswer::Stop;
    case platform::IDNO: return SaveAnswer::NotSaved;
    default: return SaveAnswer::Stop;
    }
}

bool CGraphDoc::Open(const QString& givenPath, QString* error)
{
    if (askToSave(true) == SaveAnswer::Stop)
        return false;
    const QString path = givenPath.isEmpty() ? choosePldFile(true) : givenPath;
    if (path.isEmpty())
        return false;

    platform::CFile file;
    platform::CFileException openError;
    if (!file.Open(path, platform::CFile::modeRead, &openError)) {
        ClearContent();
        m_strPath = path;
        m_bModified = false;
        if (error)
            *error = openError.GetErrorMessage();
        return false;
    }
    const std::uint64_t length = file.GetLength();
    CArchive ar(&file, CArchive::load);
    ar.m_strFileName = path;
    try {
        Serialize(ar);
    } catch (const std::exception& e) {
        // The position is the file length less what the archive has left: 500 bytes with 380 left
        // gives byte 120.
        if (error)
            *error = QStringLiteral("%1 at byte %2").arg(describe(e)).arg(length - ar.GetBytesLeft());
        return false;
    }
    m_strPath = path;
    m_bModified = false;
    // The file stores selected objects in a list of their own, so without this the drawing would
    // open with that selection.
    Select(nullptr, false);
    return true;
}

bool CGraphDoc::New()
{
    if (askToSave(true) == SaveAnswer::Stop)
        return false;
    ClearContent();
    m_strPath.clear();
    m_bModified = false;
    return true;
}

bool CGraphDoc::SaveIfModified()
{
    if (!m_bModified)
        return true;
    if (!save())
        return false;
    m_bModified = false;
    return true;
}

void CGraphDoc::PromptSave()
{
    // Answering No clears the flag too, as the changes are given up; Stop, as after a cancelled
    // file dialog, keeps it.
    if (askToSave(false) != SaveAnswer::Stop)
        m_bModified = false;
}

QString CGraphDoc::choosePldFile(bool open) const
{
    FileChoice choice;
    choice.open = open;
    choice.defaultExtension = QStringLiteral("pld");
    choice.initialName = open ? QStringLiteral("*.pld") : QString();
    choice.filter = QStringLiteral("松岚图形文件(*.pld)|*.pld||");
    choice.mustExist = open;
    choice.overwritePrompt = !open;
    return m_ui ? m_ui->ChooseFile(choice) : QString();
}

bool CGraphDoc::save()
{
    const QString path = m_strPath.isEmpty() ? choosePldFile(false) : m_strPath;
    if (path.isEmpty())
        return false;
    writeFile(path);
    // Taken over only once writeFile has returned, since it throws on failure and the old path
    // must then stay.
    m_strPath = path;
    return true;
}

void CGraphDoc::writeFile(const QString& path)
{
    platform::CAtomicFile file;
    platform::CFileException error;
    if (!file.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite, &error))
        throwSaveError(path, error);
    try {
        CArchive ar(&file, CArchive::store);
        ar.m_strFileName = path;
        Serialize(ar);
        // Closing flushes the archive into the file, so it must come before Commit, and inside the
        // try so that a write error here is reported as a save error.
        ar.Close();
    } catch (const platform::CFileException& e) {
        throwSaveError(path, e);
    } catch (const platform::CException&) {
        throwSaveError(path, platform::CFileException(platform::CFileException::genericException, path));
    }
    if (!file.Commit(&error))
        throwSaveError(path, error);
}

CShowObj* CGraphDoc::AddObject(std::unique_ptr<CShowObj> object)
{
    // The object must not be null. It starts unselected on the default layer, and the returned
    // pointer stays owned by the store.
    object->impl().SetLayer(m_layers->defaultLayer());
    m_bModified = true;
    return m_store->m_unselected.Add(std::move(object));
}

void CGraphDoc::Select(CShowObj* object, bool add)
{
    // This also puts an already selected `object` back among the unselected, so the next step
    // finds it and selects it again.
    if (!add)
        m_store->m_selected.MoveTo(m_store->m_unselected, nullptr);
    if (object && m_store->m_unselected.Contains(object))
        m_store->m_unselected.MoveTo(m_store->m_selected, object);
}

void CGraphDoc::SelectAll() { m_store->m_unselected.MoveTo(m_store->m_selected, nullptr); }

bool CGraphDoc::ChooseBackground()
{
    if (!m_ui || !m_store->m_picture.Choose(*m_ui))
        return false;
    m_bModified = true;
    return true;
}
