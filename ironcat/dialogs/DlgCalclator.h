#pragma once

#include "ironcat/IroncatExport.h"

#include "formwell/model/Formu.h"
#include "include/IGridMsgRecive.h"
#include "include/INameValMap.h"
#include "plotpad/widgets/RtPldCtrl.h"

#include <QDialog>
#include <utility>

class QFrame;
class QLineEdit;
class QPushButton;

namespace UI {
class CParamGrid;
}

// "计算器": one coefficient of a specification from a formula whose variables are typed in the
// grid beside the section's drawing. Typed values are remembered for the rest of the run, so
// the next calculator starts with the values its variables had last time.
class IRONCAT_EXPORT CDlgCalclator : public QDialog, public IGridMsgRecive, public INameValMap {
    Q_OBJECT
public:
    enum ControlId {
        IDC_FORMULA = 10012,
        IDC_RESULT = 17019,
        IDC_DRAWING_FRAME = 17029,
        IDC_VARIABLES = 17030,
        IDC_DRAWING = 17031,
    };

    CDlgCalclator(const QString& drawingPath, const QString& formula, QWidget* parent = nullptr);
    ~CDlgCalclator() override;

    // Fills the grid, loads the drawing and shows the result; exec runs it first.
    void OnInitDialog();
    int exec() override;
    // (ended by 确定 with a formula the evaluator accepts, value); else (false, 0).
    std::pair<bool, double> GetResult() const { return {m_ok, m_value}; }

    // The values remembered by every calculator of the run.
    static formu::ValueMap RememberedValues();
    static void ResetRememberedValues();

    // IGridMsgRecive
    void CreateNewRow() override;
    void CellChange(UI::CTallysheetCtrl* grid, int row, int col, int item, int subRow, const QString& text) override;

    // INameValMap
    bool IsVarExist(const QString& name) const override;
    QString GetVarVal(const QString& name) const override;
    void SetVarVal(const QString& name, const QString& value) override;

    UI::CParamGrid& Grid() const { return *m_grid; }
    QLineEdit* FormulaEdit() const { return m_formulaEdit; }
    QLineEdit* ResultEdit() const { return m_resultEdit; }
    QPushButton* OkButton() const { return m_okButton; }
    QWidget* DrawingWindow() const;
    const QString& DrawingPath() const { return m_drawingPath; }

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The value with the remembered values; false when the evaluator rejects the formula.
    bool Evaluate(double* value) const;
    void ShowResult();

    bool m_ok = false;
    double m_value = 0.0;
    UI::CParamGrid* m_grid;
    formu::CFormu m_formula;
    QFrame* m_frame;
    CRtPldCtrl m_drawing;
    QString m_drawingPath;
    QLineEdit* m_formulaEdit;
    QLineEdit* m_resultEdit;
    QPushButton* m_okButton;
    bool m_initialised = false;
};
