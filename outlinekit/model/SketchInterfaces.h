#pragma once

#include "outlinekit/OutlinekitExport.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

namespace db {
class CMyStreamFile;
}
namespace UI {
class IGraphCtrl;
class IWorldGraphCtrl;
}

// The operations the sketch editor and its schematic call on a sketch.
class OUTLINEKIT_EXPORT ISketchEditModel {
public:
    virtual void AddEdge() = 0;
    virtual void OnAxisDimChanged() = 0;
    virtual void Calculate() = 0;
    virtual void OnRadiusTextChanged() = 0;
    virtual bool CanDeleteEdge() const = 0;
    virtual bool IsSelectedEdgeLine() const = 0;
    virtual void OnMoveHandle() = 0;
    virtual void OnMoveAll(unsigned long id, const QRect& rect, const QPoint& offset) = 0;
    virtual bool Open() = 0;
    virtual void Redraw() = 0;
    virtual void DeleteEdge() = 0;
    virtual void ToggleArcLine() = 0;
    virtual bool Save() = 0;
    virtual ~ISketchEditModel();
};

// The editor that shows a sketch.
class OUTLINEKIT_EXPORT ISketchEditUI {
public:
    virtual int DoModal() = 0;
    virtual ~ISketchEditUI();
};

// A sketch as the application layer holds it; every sketch also is its ISketchEditModel.
class OUTLINEKIT_EXPORT ISketchDomain {
public:
    virtual db::CMyStreamFile& GetStreamFile() = 0;
    virtual ISketchEditUI& GetEditUI() = 0;
    virtual ~ISketchDomain();
};

// What a sketch needs of the editor it is shown in: the schematic, the true-scale view, the
// current file path,
// the result box and a way to run a long job while the window stays alive. The editor
// appends result texts through queued calls, so texts keep their order whichever thread
// hands them over.
class OUTLINEKIT_EXPORT ISketchEditHost {
public:
    virtual ~ISketchEditHost();
    virtual UI::IGraphCtrl* GetSchematic() = 0;
    virtual UI::IWorldGraphCtrl* GetTrueScaleView() = 0;
    virtual QString GetPathName() const = 0;
    virtual void ClearResult() = 0;
    virtual void AppendResult(const QString& text) = 0;
    virtual void ShowWaitCursor(bool on) = 0;
    // Runs `job` away from the user-interface thread behind a wait dialog with `title` and
    // `tip`; its result, false when it could not run.
    virtual bool RunLongJob(const QString& title, const QString& tip, const std::function<bool()>& job) = 0;
};
