#pragma once

#include "corestone/services/TreeNode.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CLedgerbookImpl;

namespace platform {
class CArchive;
}
namespace misc {
class CBackupFileCount;
}

// The main program's project document (single document: one object for the life of the main
// window). It owns the document model, hands it to the controller hub, writes the format name
// before the model's body and keeps three numbered backups across saves.
//
// There is no document/view framework: the main frame calls these operations itself. After
// OnNewDocument or OnOpenDocument, whatever the result, the views refill from the model.
class CMerovastDoc {
public:
    // Takes the current project format, registers the model with the hub and puts the
    // document into registry slot 0.
    CMerovastDoc();
    ~CMerovastDoc();
    CMerovastDoc(const CMerovastDoc&) = delete;
    CMerovastDoc& operator=(const CMerovastDoc&) = delete;

    // Empties the document and starts a new project; the path is cleared.
    bool OnNewDocument();
    void DeleteContents();
    // Reads a project file. An older format is converted after the user agrees (the document
    // is then modified). A damaged file, or a refused conversion, leaves the open project as
    // it was, its undo and redo, path and modified flag included; a damaged file also tells
    // the user why.
    bool OnOpenDocument(const QString& path);
    // Writes the project whole into a new file and only then puts it in the old one's place.
    // False, after one message naming the file and the reason, when it could not be written
    // or put in place: the old file stays as it was and the document stays modified.
    // `backups`, when given, copies the old file for the newest backup and moves the backups
    // down in the same step; a backup that cannot be made stops the save before anything is
    // replaced. A name too long for any backup name is saved without backups (told once).
    bool OnSaveDocument(const QString& path, misc::CBackupFileCount* backups = nullptr);
    // Saves to `path` with the backup rotation. An empty path asks for a
    // name through the save-as prompt (no copy, no backups); `replace` makes the saved file
    // the document's path.
    bool DoSave(const QString& path, bool replace = true);
    // Saves to the current file, or asks for a name when there is none or it is read-only.
    bool DoFileSave();

    // The project file: the format name, then the model's body. Loading an older format asks
    // before converting; a refusal throws platform::CArchiveException.
    void Serialize(platform::CArchive& ar);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    QString GetPathName() const { return m_path; }
    void SetPathName(const QString& path);
    // The file name of the path, or "无标题" for a new project.
    QString GetTitle() const;
    QString GetFormatName() const { return m_formatName; }
    CLedgerbookImpl* GetModel() const { return m_model.get(); }

    // The tree view fills itself with (1, 0).
    void GetTreeNodes(std::uint32_t id, std::uint32_t flag, std::vector<misc::TreeNode>& nodes);

    // Asks for a file name to save under, given the current path; empty when the user
    // cancels. The main frame installs its file dialog here.
    using SaveAsPrompt = std::function<QString(const QString& currentPath)>;
    void SetSaveAsPrompt(SaveAsPrompt prompt) { m_saveAsPrompt = std::move(prompt); }

private:
    QString m_formatName;
    std::unique_ptr<CLedgerbookImpl> m_model;
    bool m_converted = false;
    bool m_modified = false;
    QString m_path;
    SaveAsPrompt m_saveAsPrompt;
    // The name whose saves were last told to keep no backups.
    QString m_toldNoBackups;
};
