#pragma once

#include "corestone/graph/sketch/gdiGraphCtrl.h"
#include "outlinekit/OutlinekitExport.h"
#include "outlinekit/model/SketchInterfaces.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class CDlgEditSketch;

namespace UI::OpenGL {
class GLCtrl2D;
}

// The schematic of the editor: every user action goes on to the dialog's sketch.
class OUTLINEKIT_EXPORT CSketchSchematic : public UI::gdiGraphCtrl {
    Q_OBJECT
public:
    explicit CSketchSchematic(CDlgEditSketch* dialog);

protected:
    void DoClickAxisDimText() override;
    void DoClickDimText() override;
    void DoMoveHandleTo() override;
    void DoMoveTo(unsigned long id, const QRect& rect, const QPoint& offset) override;

private:
    CDlgEditSketch* m_dialog;
};

// "编辑图形": the schematic on the left, the true-scale view and the results on the right.
// It holds no geometry; every action goes to the sketch, which redraws both views.
class OUTLINEKIT_EXPORT CDlgEditSketch : public QDialog, public UI::IChangeNotify, public ISketchEditHost {
    Q_OBJECT
public:
    enum ControlId {
        IDC_RESULT = 1002,
        IDC_TOGGLE = 1012,
        IDC_ADD_EDGE = 1013,
        IDC_DELETE_EDGE = 1014,
        IDC_CALCULATE = 1018,
        IDC_SAVE = 1028,
        IDC_OPEN = 1029,
        IDC_SCHEMATIC = 102,
    };

    explicit CDlgEditSketch(ISketchEditModel* model, QWidget* parent = nullptr);
    ~CDlgEditSketch() override;

    ISketchEditModel* GetModel() const { return m_model; }
    QPushButton* Button(int id) const;
    QPlainTextEdit* ResultBox() const { return m_result; }
    CSketchSchematic* Schematic() const { return m_schematic; }
    UI::OpenGL::GLCtrl2D* TrueScaleView() const { return m_view; }
    void SetPathName(const QString& path) { m_path = path; }

    // UI::IChangeNotify
    void SelectionChanged(UI::IGraphCtrl* ctrl) override;

    // ISketchEditHost
    UI::IGraphCtrl* GetSchematic() override;
    UI::IWorldGraphCtrl* GetTrueScaleView() override;
    QString GetPathName() const override { return m_path; }
    void ClearResult() override;
    void AppendResult(const QString& text) override;
    void ShowWaitCursor(bool on) override;
    bool RunLongJob(const QString& title, const QString& tip, const std::function<bool()>& job) override;

    void UpdateButtons();
    void OnSave();
    void OnOpen();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void initOnce();
    void appendNow(const QString& text);
    // The path the user chose to save under, ".skc" added, after asking before an existing
    // file is replaced; empty when cancelled.
    QString AskSavePath();

    ISketchEditModel* m_model;
    QString m_path = QStringLiteral("Sketch1.skc");
    CSketchSchematic* m_schematic = nullptr;
    QWidget* m_schematicFrame = nullptr;
    QWidget* m_viewFrame = nullptr;
    UI::OpenGL::GLCtrl2D* m_view = nullptr;
    QPlainTextEdit* m_result = nullptr;
    bool m_initialised = false;
};
