#pragma once


#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class CEleFavorite;
class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidgetItem;

namespace UI {
class CTreeCtrl;
}

// The favourites dialog "构件收藏夹": the system and the user store on two tabs; the user
// store is edited here. A double-click on a component ends the dialog with it.
class CDlgFavorite : public QDialog {
    Q_OBJECT
public:
    explicit CDlgFavorite(CEleFavorite& favorites, QWidget* parent = nullptr);
    ~CDlgFavorite() override;

    // The component chosen by a double-click (after the dialog ended with OK).
    const QString& ChosenName() const { return m_name; }
    const QByteArray& ChosenBytes() const { return m_bytes; }

    UI::CTreeCtrl* SystemTree() const { return m_sysTree; }
    UI::CTreeCtrl* UserTree() const { return m_userTree; }
    QTabBar* Tabs() const { return m_tabs; }
    QPushButton* NewFolderButton() const { return m_newFolder; }
    QPushButton* RenameButton() const { return m_rename; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* ExportButton() const { return m_export; }

    void OnNewFolder();
    void OnRename();
    void OnDelete();
    void OnImport();
    void OnExport();
    // 关闭: saves the selections and a modified user store, then closes.
    void OnClose();
    // A double-click on an item of the current tab's tree.
    void OnDoubleClick(QTreeWidgetItem* item);

protected:
    // The file dialogs; tests answer them.
    virtual QString AskExportPath(const QString& defaultName);
    virtual QStringList AskImportPaths();

    void reject() override;

private:
    void SetTab(int index);
    void UpdateButtons();
    // The selections and the user store, as closing saves them.
    void SaveState();
    UI::CTreeCtrl* CurrentTree() const;

    CEleFavorite& m_favorites;
    QTabBar* m_tabs;
    UI::CTreeCtrl* m_sysTree;
    UI::CTreeCtrl* m_userTree;
    QPushButton* m_newFolder;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_close;
    QString m_name;
    QByteArray m_bytes;
};

// The folder chooser "构件收藏夹" over the folders of the user store.
class CDlgEleFavFolder : public QDialog {
    Q_OBJECT
public:
    explicit CDlgEleFavFolder(CEleFavorite& favorites, QWidget* parent = nullptr);
    ~CDlgEleFavFolder() override;

    UI::CTreeCtrl* Tree() const { return m_tree; }
    // The id of the selected tree item (0 for none).
    std::uint32_t SelectedId() const;

private:
    UI::CTreeCtrl* m_tree;
};

// What a double-click in the favourites dialog chose.
struct FavoriteChoice {
    QString name;
    QByteArray bytes;
};

namespace merovast {

// Command 32873 构件收藏夹: the favourites dialog over the program's manager. A chosen
// component comes back for the frame to insert with CControlNode::AddFrmEleFav.
std::optional<FavoriteChoice> ShowFavoriteDlg(QWidget* parent);

// Command 32875 添加到构件收藏夹: makes sure the manager exists, with the folder dialog as its
// chooser over `parent`, before the document hands it the current component.
CEleFavorite& EnsureEleFavorite(QWidget* parent);

} // namespace merovast
