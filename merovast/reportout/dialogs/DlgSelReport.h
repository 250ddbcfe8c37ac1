#pragma once

#include <QDialog>
#include <map>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

namespace UI {
class CTreeCtrl;
}

// The report chooser "报表选择": a table of the catalogue, the whole project or the current
// node, and the calculation kinds. One instance serves the whole run, so its choices stay.
class CDlgSelReport : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSelReport(QWidget* parent = nullptr);
    ~CDlgSelReport() override;

    // The opening steps (caption and title by the export kind, the catalogue, the previous
    // choice, the current node's name), then the modal dialog. QDialog::Accepted on a choice.
    int DoModal();
    // The opening steps alone.
    void Prepare();
    // Takes the selected table as the choice and ends with Accepted; nothing on a group.
    void OnOK();

    // 0 the whole project, 1 the current node only.
    void SetRadio(int value);
    int GetRadio() const;
    int GetChosenTable() const { return m_tableId; }
    // 质量, 面积, 体积, 个数, 长度: 1 ticked, 0 not.
    std::vector<int> GetStatChecks() const;

    UI::CTreeCtrl* Tree() const { return m_tree; }
    QPushButton* OkButton() const { return m_ok; }
    QLineEdit* NodeNameEdit() const { return m_nodeName; }
    QCheckBox* StatCheck(int index) const { return m_checks[static_cast<std::size_t>(index)]; }

private:
    void UpdateOk();

    UI::CTreeCtrl* m_tree;
    QPushButton* m_ok;
    QPushButton* m_close;
    QRadioButton* m_whole;
    QRadioButton* m_current;
    QLineEdit* m_nodeName;
    std::vector<QCheckBox*> m_checks;
    int m_tableId = 0;
    std::map<int, QTreeWidgetItem*> m_items;
};
