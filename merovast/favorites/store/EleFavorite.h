#pragma once

#include "include/IEleFavorite.h"
#include "merovast/favorites/store/EleFavStore.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class CEleFavorite;

// Chooses a tree item of the user store for a new favourite; the windows side shows the
// folder dialog. Nothing when the user cancels.
class IEleFavFolderChooser {
public:
    virtual ~IEleFavFolderChooser() = default;
    virtual std::optional<std::uint32_t> ChooseFolder(CEleFavorite& favorites) = 0;
};

// The component favourites: the system store (shipped, read-only for the user) and the user
// store, the tab shown last, and registry slot 16 while it lives.
class CEleFavorite : public IEleFavorite {
public:
    enum Store { systemStore = 0, userStore = 1 };

    // The manager of the program, made on first use over the system and user data folders.
    static CEleFavorite& Singleton();
    // The end of the program's run: closes its manager and lets it go, so that a later use
    // reads the stores afresh.
    static void Shutdown();

    // The stores are read from `systemDir` and `userDir`; a missing file gives a store with
    // its root, a damaged user file is kept aside under a new name and the user is told.
    CEleFavorite(const QString& systemDir, const QString& userDir);
    // Close() unless it ran.
    ~CEleFavorite() override;
    CEleFavorite(const CEleFavorite&) = delete;
    CEleFavorite& operator=(const CEleFavorite&) = delete;

    // The end of the run: writes "TabIndex" and saves a modified user store; a failed save is
    // shown to the user. Once only.
    void Close();

    // The folder chooser the windows side installs (not owned); null: every choice cancels.
    static void SetFolderChooser(IEleFavFolderChooser* chooser);

    void AddToFavorite(const QByteArray& bytes, const QString& name) override;
    std::optional<QByteArray> GetFavorite(int store, std::uint32_t id) override;

    CEleFavStore& GetStore(int store) { return store == userStore ? m_user : m_system; }
    CEleFavStore& UserStore() { return m_user; }
    CEleFavStore& SystemStore() { return m_system; }
    QString UserFilePath() const;
    QString SystemFilePath() const;

    int GetTabIndex() const { return m_tabIndex; }
    void SetTabIndex(int index) { m_tabIndex = index; }

    // Saves the user store when it is modified. A failure is logged, keeps it modified and
    // gives false with `error`, the message for the user (file and reason).
    bool SaveUserStore(std::uint32_t selectionId, QString* error = nullptr);

    // The selections remembered in the settings file ("Sys_Id", "User_Id").
    std::uint32_t GetSavedSelection(int store) const;
    void SaveSelections(std::uint32_t systemId, std::uint32_t userId);

    // Writes the item's bytes as an export file; false with the message for the user.
    bool ExportFile(int store, std::uint32_t id, const QString& path, QString* message);
    // Files each export file as a new item of `folderId`, named by the file's title, in
    // order; a file that cannot be read gives a message and the next one follows, and a
    // folder nested too deep to take a component gives one message. The ids of the new
    // items, in order; the user store is marked modified.
    std::vector<std::uint32_t> ImportFiles(std::uint32_t folderId, const QStringList& paths, QStringList* messages);

private:
    QString m_systemDir;
    QString m_userDir;
    CEleFavStore m_system;
    CEleFavStore m_user;
    int m_tabIndex = 0;
    bool m_closed = false;
};
