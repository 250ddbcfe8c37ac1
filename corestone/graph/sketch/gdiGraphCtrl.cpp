/*
 * Keeps the shown objects in two owning lists, selected and unselected, and paints them; an id
 * belongs to one list at a time. Mouse events go through the host to the select tool, which calls
 * back into the model methods here to hit-test, select and drag. Edits and drags do not change an
 * object in this control: they end in a hook of the derived class, which reads the result and can
 * show the object again. m_hot points into the lists without owning, so whatever frees an object
 * has to drop it first.
 */
#include "corestone/graph/sketch/gdiGraphCtrl.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"
#include "corestone/graph/sketch/DlgEditDimText.h"
#include "corestone/graph/sketch/DrawObjFactory.h"
#include "corestone/graph/sketch/SelectTool.h"
#include "platform/gdi/GdiPaint.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace UI {

IChangeNotify::~IChangeNotify() = default;
IGraphCtrl::~IGraphCtrl() = default;

namespace {

// One shared do-nothing receiver keeps m_receiver non-null, so Select can call it without a test.
IChangeNotify& defaultReceiver()
{
    static IChangeNotify receiver;
    return receiver;
}

} // namespace

gdiGraphCtrl::gdiGraphCtrl()
    : m_host(std::make_unique<vlDrawToolHost>(this))
    , m_receiver(&defaultReceiver())
{
    m_host->SetTool(GetSketchTool());
    setCursor(Qt::CrossCursor);
    // Without tracking, Qt reports moves only while a button is down, and the hover marks would
    // not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

gdiGraphCtrl::~gdiGraphCtrl()
{
    m_hot = nullptr;
    // m_selectTool is declared after m_host and so destroyed before it; the host lets go of the
    // tool while both are alive.
    m_host->SetTool(nullptr);
}

bool gdiGraphCtrl::CreateCtrl(QWidget* parent, int id)
{
    if (!parent)
        return false;
    return Create(parent->rect(), parent, id);
}

bool gdiGraphCtrl::Create(const QRect& rect, QWidget* parent, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    // DrawGraph fills this rectangle in the control's own coordinates, while setGeometry reads it
    // in the parent's; the two agree because CreateCtrl passes a rectangle that starts at (0, 0).
    m_clientRect = rect;
    m_ctrlId = id;
    show();
    return true;
}

vlSelectTool* gdiGraphCtrl::GetSketchTool()
{
    if (!m_selectTool)
        m_selectTool = std::make_unique<vlSelectTool>(m_host.get());
    return m_selectTool.get();
}

void gdiGraphCtrl::Clear()
{
    m_hot = nullptr;
    m_selected.DestroyAll();
    m_unselected.DestroyAll();
}

void gdiGraphCtrl::ForgetHotIf(unsigned long id)
{
    if (m_hot && m_hot->GetID() == id)
        m_hot = nullptr;
}

void gdiGraphCtrl::DelGraph(unsigned long id)
{
    const int i = m_unselected.IndexOf(id);
    if (i < 0)
        return;
    if (m_hot == m_unselected.at(i))
        m_hot = nullptr;
    m_unselected.Destroy(id);
}

// An id already shown keeps its list, so an owner that redraws a dragged object does not lose the
// selection. A new id starts unselected.
void gdiGraphCtrl::AddOrReplace(std::unique_ptr<vlDrawObj> obj)
{
    const unsigned long id = obj->GetID();
    if (const int i = m_unselected.IndexOf(id); i >= 0) {
        if (m_hot == m_unselected.at(i))
            m_hot = nullptr;
        m_unselected.Replace(id, std::move(obj));
    } else if (const int j = m_selected.IndexOf(id); j >= 0) {
        // Select can carry the hot object over to this list, so the pointer needs the same check
        // here.
        if (m_hot == m_selected.at(j))
            m_hot = nullptr;
        m_selected.Replace(id, std::move(obj));
    } else {
        m_unselected.Append(std::move(obj));
    }
}

void gdiGraphCtrl::ShowArc(unsigned long id, const QPoint& start, const QPoint& end, double angle)
{
    AddOrReplace(vlDrawObjFactory::Singleton().CreateArc(id, start, end, angle));
}

void gdiGraphCtrl::ShowHorDimLine(unsigned long id, int y, std::vector<unsigned int> xs, std::vector<QString> texts)
{
    AddOrReplace(vlDrawObjFactory::Singleton().CreateHorDimLine(id, y, xs, texts));
}

void gdiGraphCtrl::ShowLine(unsigned long id, QPoint from, QPoint to)
{
    AddOrReplace(vlDrawObjFactory::Singleton().CreateLine(id, from, to));
}

void gdiGraphCtrl::ShowDimText(unsigned long id, QPoint centre, const QString& text)
{
    AddOrReplace(vlDrawObjFactory::Singleton().CreateDimText(id, centre, text));
}

void gdiGraphCtrl::ShowText(unsigned long id, QPoint centre, const QString& text)
{
    AddOrReplace(vlDrawObjFactory::Singleton().CreateText(id, centre, text));
}

void gdiGraphCtrl::ShowVerDimLine(unsigned long id, int x, std::vector<unsigned int> ys, std::vector<QString> texts)
{
    AddOrReplace(vlDrawObjFactory::Singleton().CreateVerDimLine(id, x, ys, texts));
}

unsigned long gdiGraphCtrl::GetSelectedGraphID() const
{
    return m_selected.empty() ? 0 : m_selected.at(0)->GetID();
}

std::vector<unsigned long> gdiGraphCtrl::GetSelectedGraphIDs() const
{
    std::vector<unsigned long> ids;
    for (int i = 0; i < m_selected.size(); ++i)
        ids.push_back(m_selected.at(i)->GetID());
    return ids;
}

void gdiGraphCtrl::InitMsgRev(IChangeNotify* receiver)
{
    m_receiver = receiver ? receiver : &defaultReceiver();
}

void gdiGraphCtrl::ClickDimText(bool axisX, unsigned long index, double value)
{
    // The axis hook takes no arguments, so value, index and axis have to be stored before it runs;
    // the derived class reads them through GetDimVal, GetDimIndex and IsDimAxisX.
    m_dimValue = value;
    m_dimIndex = index;
    m_dimAxisX = axisX;
    DoClickAxisDimText();
}

void gdiGraphCtrl::ClickDimText(unsigned long id, double value)
{
    m_dimValue = value;
    m_dimIndex = id;
    m_hot = nullptr;
    DoClickDimText();
}

const vlDrawObj* gdiGraphCtrl::GetSelAt(unsigned long i) const
{
    if (i >= static_cast<unsigned long>(m_selected.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    return m_selected.at(static_cast<int>(i));
}

vlDrawObj* gdiGraphCtrl::HotPointAt(const QPoint& point) const
{
    return m_unselected.HotAt(hitRectAt(point));
}

bool gdiGraphCtrl::IsSelected(const vlDrawObj* obj) const
{
    return obj && m_selected.IndexOf(obj->GetID()) >= 0;
}

void gdiGraphCtrl::MoveHandleTo(unsigned long id, int handle, const QPoint& point)
{
    // The id is not passed on: the select tool drags handles only with one object selected, so the
    // hook can get it from GetSelectedGraphID.
    m_moveHandle = handle;
    m_movePoint = point;
    DoMoveHandleTo();
}

void gdiGraphCtrl::MoveTo(unsigned long id, const QRect& rect, const QPoint& offset)
{
    DoMoveTo(id, rect, offset);
}

const vlDrawObj* gdiGraphCtrl::ObjectAt(const QPoint& point) const
{
    const QRect r = hitRectAt(point);
    if (const vlDrawObj* obj = m_unselected.HitAt(r))
        return obj;
    return m_selected.HitAt(r);
}

void gdiGraphCtrl::Select(const vlDrawObj* obj, bool add)
{
    // This comes first so that an object that is already selected returns to m_unselected, where
    // the Remove below can find it. A null object without add just empties the selection.
    if (!add)
        m_selected.MoveAllTo(m_unselected);
    // Only an object this control holds unselected can join the selection; anything else would
    // end up owned twice.
    if (obj)
        if (auto taken = m_unselected.Remove(obj->GetID()))
            m_selected.Append(std::move(taken));
    m_receiver->SelectionChanged(this);
}

void gdiGraphCtrl::SetHighLightHandle(const QPoint& point)
{
    // (-1, -1) means no highlighted handle. A real point also drops the hot object, so a handle
    // and a hot text are not marked together.
    if (point != QPoint(-1, -1))
        SetHotPointObj(nullptr, point);
    m_highlight = point;
    update();
}

void gdiGraphCtrl::SetHotPointObj(vlDrawObj* obj, const QPoint& point)
{
    // Mouse moves come here again and again; an unchanged object must not cause a repaint each
    // time.
    if (obj == m_hot)
        return;
    if (m_hot)
        m_hot->ClearHot();
    m_hot = obj;
    if (m_hot)
        m_hot->SetHot(hitRectAt(point));
    update();
}

std::pair<bool, double> gdiGraphCtrl::ShowEditDimTextDlg(double value)
{
    CResourceHandleGuard guard;
    CDlgEditDimText dlg;
    dlg.SetValue(value);
    if (dlg.DoModal() == 1) {
        const double newValue = dlg.GetValue();
        // A tenth of a millimetre is the smallest change that counts; the tolerance keeps
        // 10 -> 10.1 a change although the difference comes out a hair below 0.1.
        if (std::abs(newValue - value) >= 0.1 - 1e-9)
            return {true, newValue};
    }
    // A cancelled dialog and a small step, such as 10 to 10.05, both end here with the old value.
    return {false, value};
}

void gdiGraphCtrl::DrawGraph(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(m_clientRect, toQColor(GetCtrlBkColor()));
    painter->setPen(QPen(toQColor(GetCtrlFwColor()), 1, Qt::SolidLine));
    m_unselected.DrawAll(painter, m_hot);
    // Selected objects are drawn after the others, and their handles after them, so they stay
    // visible where shapes overlap.
    painter->setPen(QPen(toQColor(GetCtrlSelColor()), 2, Qt::SolidLine));
    m_selected.DrawAll(painter);
    m_selected.DrawHandles(painter);
    // The marker is 9 pixels a side, centred on the handle: at (50, 50) it covers 46 to 54 both
    // ways.
    if (m_highlight.x() >= 0 && m_highlight.y() >= 0)
        painter->fillRect(QRect(m_highlight.x() - 4, m_highlight.y() - 4, 9, 9), QColor(255, 0, 0));
}

void gdiGraphCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawGraph(&painter);
}

void gdiGraphCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_host->OnLButtonDown(this, mouseKeyFlags(event), event->position().toPoint());
    update();
}

void gdiGraphCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_host->OnLButtonUp(this, mouseKeyFlags(event), event->position().toPoint());
}

void gdiGraphCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_host->OnMouseMove(this, mouseKeyFlags(event), event->position().toPoint());
}

} // namespace UI
