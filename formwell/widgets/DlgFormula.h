#pragma once

#include "formwell/FormwellExport.h"
#include "formwell/model/Formu.h"
#include "formwell/widgets/GridAndVars.h"
#include "formwell/widgets/ParamGraph.h"

#include "plotpad/widgets/RtPldCtrl.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;

// "工程量计算公式格子属性": how the quantity cell of one sub-row of a result row gets its value,
// typed directly or computed by a common formula whose variables are typed in the grid beside
// the group's drawing. The dialog only records the decision; the caller hands it to registry
// slot 6 with ApplyDecision once the dialog's loop has returned.
class FORMWELL_EXPORT CDlgFormula : public QDialog, public UI::IRefreshPldVarVal {
    Q_OBJECT
public:
    enum Choice { Direct = 0, UseFormula = 1 };
    enum ControlId {
        IDC_DRAWING_FRAME = 1005,
        IDC_DRAWING = 1006,
        IDC_VARIABLES = 1037,
        IDC_DIRECT = 1044,
        IDC_USE_FORMULA = 1045,
        IDC_GROUPS = 1047,
        IDC_FORMULAS = 1048,
    };

    explicit CDlgFormula(QWidget* parent = nullptr);
    ~CDlgFormula() override;

    // The starting states, set before the dialog is run.
    void StartDirect(int itemRow, int subRow);
    // `groupName` and `formulaEntry` ("name:expression") are selected when they match exactly.
    void StartFormula(int itemRow, int subRow, const QString& groupName, const QString& formulaEntry,
                      const formu::ValueMap& values);

    // Fills the lists and the grid and loads the drawing; exec runs it first.
    void OnInitDialog();
    int exec() override;
    // After OK: the new formula and the grid's values, or the cell made direct, to slot 6;
    // nothing when a direct cell stayed direct.
    void ApplyDecision();

    // UI::IRefreshPldVarVal
    void RefreshVarVal() override;
    void FocusOnOK() override;

    int GetChoice() const { return m_choice; }
    QRadioButton* DirectButton() const { return m_direct; }
    QRadioButton* FormulaButton() const { return m_useFormula; }
    QComboBox* GroupList() const { return m_groups; }
    QComboBox* FormulaList() const { return m_formulas; }
    QPushButton* OkButton() const { return m_ok; }
    UI::CGridAndVars& Vars() { return m_vars; }
    QWidget* DrawingWindow() const;
    UI::CParamGraph& ParamGraph() { return m_graph; }

    // The drawing of a group, empty for a name that is no plain file name.
    static QString DrawingPath(const QString& groupName);

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnGroupChange();
    void OnFormulaChange();
    void OnRadioClick();
    void LoadDrawing();
    void EnableControls();
    quintptr SelectedGroup() const;
    quintptr SelectedFormula() const;

    QRadioButton* m_direct;
    QRadioButton* m_useFormula;
    QComboBox* m_groups;
    QComboBox* m_formulas;
    QFrame* m_frame;
    QPushButton* m_ok;
    UI::CGridAndVars m_vars;
    UI::CParamGraph m_graph;
    CRtPldCtrl m_drawing;

    int m_choice = Direct;
    bool m_wasFormula = false;
    QString m_groupName;
    QString m_formulaEntry;
    int m_itemRow = 0;
    int m_subRow = 0;
    bool m_initialised = false;

    // What OK decided.
    quintptr m_chosenGroup = 0;
    quintptr m_chosenFormula = 0;
};
