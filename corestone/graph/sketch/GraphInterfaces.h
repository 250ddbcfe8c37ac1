#pragma once

#include "corestone/CorestoneExport.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

namespace UI {

class IGraphCtrl;
class vlDrawObj;

// What the sketch control tells its owner. Only SelectionChanged is ever called; the other five
// are kept free for owners that want more notices.
class CORESTONE_EXPORT IChangeNotify {
public:
    virtual ~IChangeNotify();
    virtual void SelectionChanged(IGraphCtrl* ctrl) {}
    virtual void Notify2(IGraphCtrl* ctrl) {}
    virtual void Notify3(IGraphCtrl* ctrl) {}
    virtual void Notify4(IGraphCtrl* ctrl) {}
    virtual void Notify5(IGraphCtrl* ctrl) {}
    virtual void Notify6(IGraphCtrl* ctrl) {}
};

// The owner's side of the sketch control: objects are shown by id in client pixels, added or
// replaced, and not repainted until InvalidateCtrl.
class CORESTONE_EXPORT IGraphCtrl {
public:
    virtual ~IGraphCtrl();
    virtual void Clear() = 0;
    virtual void DelGraph(unsigned long id) = 0;
    virtual unsigned long GetDimIndex() const = 0;
    virtual double GetDimVal() const = 0;
    virtual int GetMoveHandle() const = 0;
    virtual QPoint GetMovePoint() const = 0;
    virtual unsigned long GetSelectedGraphID() const = 0;
    virtual std::vector<unsigned long> GetSelectedGraphIDs() const = 0;
    virtual void InitMsgRev(IChangeNotify* receiver) = 0;
    virtual void InvalidateCtrl() = 0;
    virtual bool IsDimAxisX() const = 0;
    virtual void ShowArc(unsigned long id, const QPoint& start, const QPoint& end, double angle) = 0;
    virtual void ShowCircle(unsigned long id, QPoint centre, unsigned int radius) = 0;
    virtual void ShowHorDimLine(unsigned long id, int y, std::vector<unsigned int> xs, std::vector<QString> texts) = 0;
    virtual void ShowLine(unsigned long id, QPoint from, QPoint to) = 0;
    virtual void ShowDimText(unsigned long id, QPoint centre, const QString& text) = 0;
    virtual void ShowText(unsigned long id, QPoint centre, const QString& text) = 0;
    virtual void ShowVerDimLine(unsigned long id, int x, std::vector<unsigned int> ys, std::vector<QString> texts) = 0;
};

// The mouse tools' side of the sketch control.
class IGraphModel {
public:
    virtual void ClickDimText(bool axisX, unsigned long index, double value) = 0;
    virtual void ClickDimText(unsigned long id, double value) = 0;
    virtual unsigned int GetSelCount() const = 0;
    // Throws std::out_of_range at or beyond the count.
    virtual const vlDrawObj* GetSelAt(unsigned long i) const = 0;
    virtual vlDrawObj* HotPointAt(const QPoint& point) const = 0;
    virtual bool IsSelected(const vlDrawObj* obj) const = 0;
    virtual void MoveHandleTo(unsigned long id, int handle, const QPoint& point) = 0;
    virtual void MoveTo(unsigned long id, const QRect& rect, const QPoint& offset) = 0;
    virtual const vlDrawObj* ObjectAt(const QPoint& point) const = 0;
    virtual void Select(const vlDrawObj* obj, bool add) = 0;
    virtual void SelectCrossRect(const QRect& rect) = 0;
    virtual void SetHighLightHandle(const QPoint& point) = 0;
    virtual void SetHotPointObj(vlDrawObj* obj, const QPoint& point) = 0;
    // (true, new value) when the user confirmed a value that differs by 0.1 or more.
    virtual std::pair<bool, double> ShowEditDimTextDlg(double value) = 0;

protected:
    ~IGraphModel() = default;
};

} // namespace UI
