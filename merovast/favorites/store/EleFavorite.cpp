/*
 * Loads a system and a user favourites store on construction, enters itself in the vlSingleton
 * registry, and writes the user store back when it is modified. Additions and imports go to the
 * user store, while reading and exporting take a store number. Adding and importing change memory
 * alone: the file is written by SaveUserStore, which Close calls at the end of the run. The tab
 * index and the two remembered selections go to the settings file instead.
 */
#include "merovast/favorites/store/EleFavorite.h"

#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/library/MatLibFiles.h"
#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kSection = u"EleFavorite"_s;

// Returned by reference so that SetFolderChooser can assign through it.
IEleFavFolderChooser*& chooser()
{
    static IEleFavFolderChooser* installed = nullptr;
    return installed;
}

// A free name beside a damaged store: "<name>.damaged", then ".damaged1", ...
QString asideName(const QString& path)
{
    QString candidate = path + u".damaged"_s;
    // With ".damaged" and ".damaged1" taken, two passes run and ".damaged2" is returned, so copies
    // kept from earlier runs stay as they are.
    for (int i = 1; QFileInfo::exists(candidate); ++i)
        candidate = path + u".damaged"_s + QString::number(i);
    return candidate;
}

singleton::CMerovastIni& ini() { return singleton::CMerovastIni::Singleton(); }

} // namespace

namespace {

// Singleton fills this pointer and Shutdown empties it, so both must get the same static by
// reference.
std::unique_ptr<CEleFavorite>& programManager()
{
    static std::unique_ptr<CEleFavorite> manager;
    return manager;
}

} // namespace

CEleFavorite& CEleFavorite::Singleton()
{
    std::unique_ptr<CEleFavorite>& manager = programManager();
    // The two folders are read only here: a change to them reaches the manager only after Shutdown
    // and a new first use.
    if (!manager)
        manager = std::make_unique<CEleFavorite>(CSysDirName::Singleton().GetPath(), CUserDirName::Singleton().GetPath());
    return *manager;
}

void CEleFavorite::Shutdown()
{
    // Destroying the manager runs Close, so a modified user store is saved here. References
    // obtained from Singleton dangle afterwards.
    programManager().reset();
}

CEleFavorite::CEleFavorite(const QString& systemDir, const QString& userDir)
    : m_systemDir(systemDir)
    , m_userDir(userDir)
{
    QString error;
    const QString userPath = UserFilePath();
    // A damaged file leaves the store with its root alone, so construction goes on and the
    // favourites are usable either way.
    if (m_user.Load(userPath, &error) == CEleFavStore::LoadResult::damaged) {
        // The next save would write the bare root over the user's favourites: keep the file.
        const QString resolved = platform::resolveFileName(userPath);
        // The new name is built from the resolved path, so the file that is renamed and its kept
        // copy lie in the same folder.
        const QString aside = asideName(resolved);
        const bool moved = QFile::rename(resolved, aside);
        const QString message = moved
            ? platform::formatText(u"收藏夹文件 %s 已损坏，无法读取。\n原文件已保存为 %s，收藏夹从空目录开始。", userPath, aside)
            : platform::formatText(u"收藏夹文件 %s 已损坏，无法读取，也无法改名保存。\n收藏夹从空目录开始，请先备份该文件。", userPath);
        singleton::LogLine(message + u'\n' + error);
        platform::messageBox(message, QString(), platform::MB_OK | platform::MB_ICONWARNING);
    }
    // Damage here is only logged and the file keeps its name, because nothing in this class saves
    // the system store back over it.
    if (m_system.Load(SystemFilePath(), &error) == CEleFavStore::LoadResult::damaged)
        singleton::LogLine(u"系统收藏夹文件无法读取: "_s + error);
    // The interface pointer is registered, not the class pointer; Close makes the same cast when
    // it compares.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_ELE_FAVORITE, static_cast<IEleFavorite*>(this));
    m_tabIndex = static_cast<int>(ini().GetPrivateProfileIntW(kSection, u"TabIndex"_s, 0));
}

CEleFavorite::~CEleFavorite()
{
    Close();
}

void CEleFavorite::Close()
{
    if (m_closed)
        return;
    // Set before the work below, so that the destructor's call after an explicit Close does
    // nothing.
    m_closed = true;
    ini().WritePrivateProfileStringW(kSection, u"TabIndex"_s, QString::number(static_cast<unsigned>(m_tabIndex)));
    // The end of the run is the user's last chance to learn that the favourites were not kept.
    QString error;
    // An unmodified store counts as saved, so the box appears only when a write was tried and
    // failed. Selection 0 is stored in the file.
    if (!SaveUserStore(0, &error))
        platform::messageBox(error + u"\n本次对收藏夹的修改没有保存，原来的收藏夹文件没有改动。"_s, QString(),
                             platform::MB_OK | platform::MB_ICONWARNING);
    vlSingleton& registry = vlSingleton::Singleton();
    try {
        // The slot is cleared only while it still holds this object, so another manager registered
        // later keeps its entry.
        if (registry.Get(vlSingleton::TYPE_ELE_FAVORITE) == static_cast<IEleFavorite*>(this))
            registry.Set(vlSingleton::TYPE_ELE_FAVORITE, nullptr);
    } catch (const std::overflow_error&) {
        // The slot was emptied already.
    }
}

void CEleFavorite::SetFolderChooser(IEleFavFolderChooser* folderChooser)
{
    chooser() = folderChooser;
}

QString CEleFavorite::UserFilePath() const
{
    return m_userDir + u'/' + CEleFavStore::FileName();
}

QString CEleFavorite::SystemFilePath() const
{
    return m_systemDir + u'/' + CEleFavStore::FileName();
}

void CEleFavorite::AddToFavorite(const QByteArray& bytes, const QString& name)
{
    if (!chooser())
        return;
    const std::optional<std::uint32_t> chosen = chooser()->ChooseFolder(*this);
    if (!chosen)
        return;
    // A result of 0 ends the call silently. AddItem also gives 0 for an id that is not a folder,
    // so showing the nesting message relies on this step having produced a folder.
    const std::uint32_t folder = m_user.Tree().VerifyParId(*chosen);
    if (folder != 0 && m_user.AddItem(folder, name, bytes) == 0)
        platform::messageBox(CEleFavStore::NestingRefusal(), QString(), platform::MB_OK | platform::MB_ICONWARNING);
}

std::optional<QByteArray> CEleFavorite::GetFavorite(int store, std::uint32_t id)
{
    // Any number other than userStore reads the system store.
    return GetStore(store == userStore ? userStore : systemStore).GetFavorite(id);
}

bool CEleFavorite::SaveUserStore(std::uint32_t selectionId, QString* error)
{
    // Without a modification nothing is written, so a new `selectionId` alone does not reach the
    // file.
    if (!m_user.IsModified())
        return true;
    // The user folder may not exist yet on a first run.
    QDir().mkpath(m_userDir);
    // Kept apart from `error`, which may be null and receives the full message, while this holds
    // just the reason.
    QString why;
    if (m_user.Save(UserFilePath(), selectionId, &why))
        return true;
    const QString message =
        platform::formatText(u"无法保存收藏夹文件“%s”：%s。", QDir::toNativeSeparators(UserFilePath()), why);
    singleton::LogLine(message);
    if (error)
        *error = message;
    return false;
}

std::uint32_t CEleFavorite::GetSavedSelection(int store) const
{
    return ini().GetPrivateProfileIntW(kSection, store == userStore ? u"User_Id"_s : u"Sys_Id"_s, 0);
}

void CEleFavorite::SaveSelections(std::uint32_t systemId, std::uint32_t userId)
{
    ini().WritePrivateProfileStringW(kSection, u"Sys_Id"_s, QString::number(systemId));
    ini().WritePrivateProfileStringW(kSection, u"User_Id"_s, QString::number(userId));
}

bool CEleFavorite::ExportFile(int store, std::uint32_t id, const QString& path, QString* message)
{
    const std::optional<QByteArray> bytes = GetFavorite(store, id);
    // Empty for a folder as well as for a missing id, hence the request to select a component.
    if (!bytes) {
        if (message)
            *message = u"请选择一个构件！"_s;
        return false;
    }
    QString error;
    if (elf::Write(path, *bytes, &error))
        return true;
    // The limit of 1024 characters covers the formatted text only; the prefix comes on top.
    if (message)
        *message = u"CEleFavorite::ExportFile error: "_s
                   + platform::formatText(u"无法写入文件“%s”：%s。", QDir::toNativeSeparators(path), error).left(1024);
    return false;
}

std::vector<std::uint32_t> CEleFavorite::ImportFiles(std::uint32_t folderId, const QStringList& paths,
                                                     QStringList* messages)
{
    std::vector<std::uint32_t> added;
    for (const QString& path : paths) {
        QString error;
        const std::optional<QByteArray> bytes = elf::Read(path, &error);
        if (!bytes) {
            if (messages)
                *messages << platform::formatText(u"ImportFile error : %s", error.left(1024));
            continue;
        }
        // Only the last suffix is dropped: "beam.v2.elf" becomes an item named "beam.v2".
        const std::uint32_t id = m_user.AddItem(folderId, QFileInfo(path).completeBaseName(), *bytes);
        // Id 0 has two causes: a folder without room puts the refusal into the list once, while a
        // `folderId` that is no folder passes without a message.
        if (id != 0)
            added.push_back(id);
        else if (messages && m_user.Tree().IsFolder(folderId) && !messages->contains(CEleFavStore::NestingRefusal()))
            *messages << CEleFavStore::NestingRefusal(); // a folder without room for a component
    }
    m_user.SetModified();
    return added;
}
