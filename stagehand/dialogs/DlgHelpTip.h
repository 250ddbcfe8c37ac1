#pragma once

#include "stagehand/StagehandExport.h"

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

// "帮助提示": the prompt of a first use (mode 0) or of the first run of a new version
// (mode 1). OK closes the dialog and opens the help or the upgrade notes; Cancel only closes.
class STAGEHAND_EXPORT CDlgHelpTip : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 18000, IDC_TIP = 18000 };
    enum Mode { MODE_FIRST_USE = 0, MODE_NEW_VERSION = 1 };

    using FileOpener = std::function<void(const QString& path)>;
    using ModalRunner = std::function<int(CDlgHelpTip& dialog)>;

    explicit CDlgHelpTip(int mode, QWidget* parent = nullptr);

    int GetMode() const { return m_mode; }
    QString GetTipText() const;
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Runs the dialog modally, through the runner tests install.
    int DoModal();

    // The full path of the upgrade notes "最新版本说明.txt" in the program folder.
    static QString GetUpgradeNotesPath();

    // Tests replace how the notes are opened and how the dialog runs; each returns the
    // previous hook, an empty one restores the default.
    static FileOpener SetFileOpener(FileOpener opener);
    static ModalRunner SetModalRunner(ModalRunner runner);

public Q_SLOTS:
    void OnOK();
    void OnCancel();

private:
    int m_mode;
    QPlainTextEdit* m_tip = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
