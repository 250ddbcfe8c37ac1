#pragma once

#include "include/IChangeUIShowFrmDoc.h"
#include "stagehand/StagehandExport.h"
#include "stagehand/control/ControlClipboard.h"
#include "stagehand/control/ControlFile.h"
#include "stagehand/control/ControlNode.h"
#include "stagehand/control/ControlResult.h"
#include "stagehand/control/ControlSketch.h"
#include "stagehand/control/ControlUndoRedo.h"
#include "stagehand/ui/ICmd4UI.h"

#include <QString>
#include <cstdint>
#include <vector>

class CLedgerbookImpl;
class IChangeUICtrlOfMVC;
class ISketchDomain;

// The one object between the panes and the document model. Edits go pane -> hub or
// controller -> model; the model's change notices come back here and are turned into
// updates of the tree, the result grid and the property, summary and parameter panes.
// Neither the document nor the frame is owned.
class STAGEHAND_EXPORT CControlMV : public IChangeUIShowFrmDoc, public ICmd4UI {
public:
    static CControlMV& Singleton();

    CControlMV(const CControlMV&) = default;
    CControlMV& operator=(const CControlMV&) = default;

    // Gives the document to every controller and registers the hub as its change sink.
    void InitDocPtr(CLedgerbookImpl* doc);
    void InitChangeUIOfMVCPtr(IChangeUICtrlOfMVC* ui);

    CControlNode& GetControlNode() { return m_node; }
    CControlResult& GetControlResult() { return m_result; }
    CControlUndoRedo& GetControlUndoRedo() { return m_undoRedo; }

    // Result edits that also refresh the summary, property and parameter panes.
    void InsResultToCurElement(int row);
    void DelResultFrmCurElement(const std::vector<unsigned>& items);
    void SetCurElementResult(int item, int subRow, int col, const QString& text);
    void MoveResult(const std::vector<unsigned>& items, bool up);
    void EditProperty(IChangeUICtrlOfMVC* ui, int value);

    // IChangeUIShowFrmDoc
    void DelFrmInner(int index, std::uint32_t id, bool isResult) override;
    void InsertFrmInner(std::uint32_t parentId, int index, std::uint32_t id, bool isResult) override;
    void MoveNodeNotify(std::uint32_t id, const std::vector<unsigned>& indices, bool up, bool isResult) override;
    void RefreshLockFlagNotify(const std::vector<unsigned>& rows, bool lock) override;
    void ReplaceFrmInner(int index, std::uint32_t id, bool isResult) override;
    void SelectNodeNotify(std::uint32_t id, bool refillRows) override;
    void InsertRowsFrmInner(std::uint32_t componentId, const std::vector<RowAt>& rows) override;
    void DelRowsFrmInner(std::uint32_t componentId, const std::vector<RowAt>& rows) override;

    // ICmd4UI
    void ClipboardCopy(std::vector<unsigned>* items) override;
    void ClipboardCut(std::vector<unsigned>* items) override;
    bool ClipboardIsCanPaste() override;
    void ClipboardPaste(int row) override;
    QString GetClipboardFormat() override;
    void LockItem(std::vector<unsigned>* items, bool lock) override;
    void RefreshScale() override;
    void ShowSketchDialog() override;

    ~CControlMV() override;

private:
    CControlMV();
    template <typename Step>
    void forEachController(Step step);

    CControlNode m_node;
    CControlResult m_result;
    CControlUndoRedo m_undoRedo;
    CControlFile m_file;
    CControlClipboard m_clipboard;
    CControlSketch m_sketch;
    CLedgerbookImpl* m_doc = nullptr;
    IChangeUICtrlOfMVC* m_ui = nullptr;
};
