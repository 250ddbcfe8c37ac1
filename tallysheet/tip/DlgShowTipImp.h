#pragma once

#include "tallysheet/TallysheetExport.h"

#include "corestone/UI/rszdlg/ResizableDialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <vector>

class CShowTipText;
class IDlgShowTipFini;
class CDlgShowTipImp;

namespace UI {
class CToolTipRessourceButton;
}

// The typed-text box of the tip list: takes digits only from the keyboard and refreshes the
// list after every character.
class TALLYSHEET_EXPORT CTipEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CTipEdit(CDlgShowTipImp* dialog);
    // A character typed elsewhere (the grid, the list) handled as if typed here; "\b" is
    // Backspace.
    void TypeChar(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDlgShowTipImp* m_dialog;
};

// The list of candidate lines; characters typed into it go to the text box.
class TALLYSHEET_EXPORT CTipListBox : public QListWidget {
    Q_OBJECT
public:
    CTipListBox(CDlgShowTipImp* dialog, CTipEdit* edit);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDlgShowTipImp* m_dialog;
    CTipEdit* m_edit;
};

// A small frameless list of candidate values shown beside a result-grid cell while it is typed.
// The provider computes the lines from the typed text; choosing a line tells the notify target.
class TALLYSHEET_EXPORT CDlgShowTipImp : public UI::rszdlg::CResizableDialog {
    Q_OBJECT
public:
    enum { IDD = 133, IDC_EDIT = 1002, IDC_LIST = 10001, IDC_ADD = 10002, IDB_ADD = 10003 };

    CDlgShowTipImp();
    ~CDlgShowTipImp() override;

    // Makes the window once, as a tool window of parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

    void Refresh();
    // Null selects the empty provider; setting the provider already set changes nothing.
    void SetShowTipText(CShowTipText* provider);
    CShowTipText* GetShowTipText() const { return m_pProvider; }
    void SetNotify(IDlgShowTipFini* target) { m_pNotify = target; }
    IDlgShowTipFini* GetNotify() const { return m_pNotify; }
    // The value of the chosen line (after its last space), or empty when nothing is to be taken.
    QString GetChosenText() const;
    void ShowAt(const QPoint& screenPos);
    void HideTip() { hide(); }

    CTipEdit* Edit() const { return m_edit; }
    CTipListBox* ListBox() const { return m_list; }
    UI::CToolTipRessourceButton* AddButton() const { return m_button; }

    void NotifyFini();

protected:
    bool OnInitDialog() override;
    bool event(QEvent* event) override;

private:
    void RestoreActivation();
    void FitWidthToLines();
    void OnListDblClk();
    void OnAddClicked();

    CShowTipText* m_pProvider;
    bool m_bCreated = false;
    CTipEdit* m_edit = nullptr;
    IDlgShowTipFini* m_pNotify = nullptr;
    std::vector<QString> m_lines;
    CTipListBox* m_list = nullptr;
    UI::CToolTipRessourceButton* m_button = nullptr;
    QPointer<QWidget> m_restoreWindow;
    QPointer<QWidget> m_restoreFocus;
};
