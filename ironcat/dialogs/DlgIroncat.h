#pragma once

#include "ironcat/IroncatExport.h"

#include <QDialog>
#include <utility>

class QPushButton;
class CStlMatTypeLib;
class IMatLibSaver;

namespace UI {
class CListCtrl;
class CListCtrlEx2;
} // namespace UI

// "人材机计算类型管理": the types of one library and the specifications of the selected
// type, with their add, edit and delete commands and the save of the library.
class IRONCAT_EXPORT CDlgIroncat : public QDialog {
    Q_OBJECT
public:
    CDlgIroncat(CStlMatTypeLib* library, IMatLibSaver* saver, QWidget* parent = nullptr);
    ~CDlgIroncat() override;

    // Runs the editor modally without parent: (changed, discarded).
    static std::pair<bool, bool> EditDlg(CStlMatTypeLib* library, IMatLibSaver* saver);

    bool IsModified() const { return m_modified; }
    bool IsChanged() const { return m_changed; }
    bool IsDiscarded() const { return m_discarded; }

    UI::CListCtrlEx2* typeList() const { return m_typeList; }
    UI::CListCtrlEx2* specList() const { return m_specList; }
    QPushButton* addTypeButton() const { return m_addType; }
    QPushButton* editTypeButton() const { return m_editType; }
    QPushButton* deleteTypeButton() const { return m_deleteType; }
    QPushButton* addSpecButton() const { return m_addSpec; }
    QPushButton* editSpecButton() const { return m_editSpec; }
    QPushButton* deleteSpecButton() const { return m_deleteSpec; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* openFolderButton() const { return m_openFolder; }

    // Esc and the window's close command: unsaved changes are saved or discarded first;
    // a save that fails keeps the editor open.
    void reject() override;

private:
    void OnTypeSelected();
    void OnAddType();
    void OnEditType();
    void OnDeleteType();
    void OnAddSpec();
    void OnEditSpec();
    void OnDeleteSpec();
    bool OnSave();
    void OnOpenFolder();
    void UpdateButtons();
    void SetModified();
    QString SelectedTypeName() const;
    void RefillSpecList();

    CStlMatTypeLib* m_library;
    IMatLibSaver* m_saver;
    bool m_modified = false;
    bool m_changed = false;
    bool m_discarded = false;

    UI::CListCtrlEx2* m_typeList;
    UI::CListCtrlEx2* m_specList;
    QPushButton* m_addType;
    QPushButton* m_editType;
    QPushButton* m_deleteType;
    QPushButton* m_addSpec;
    QPushButton* m_editSpec;
    QPushButton* m_deleteSpec;
    QPushButton* m_save;
    QPushButton* m_openFolder;
};

namespace VL_MAT {

// The editor's start layout of its lists, from their client widths.
IRONCAT_EXPORT void InitSpecListColumns(UI::CListCtrl* list);
IRONCAT_EXPORT void InitTypeListColumns(UI::CListCtrl* list);

} // namespace VL_MAT
