/*
 * Implements the text objects of a drawing: a fixed text and a variable shown as name=value, both
 * built on a shared label that holds position, displayed string and text rectangle. Changes to the
 * text go through SetText on the label, and the rectangle is measured on the next draw, because
 * only a drawing context can give the extent. Hit tests and the tip use the rectangle from the
 * last measurement. The variable text also exchanges its value with the host's map: EditValue
 * writes to it and RefreshValue reads from it.
 */
#include "plotpad/model/TextObjs.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/model/GraphUi.h"
#include "plotpad/model/OwnedArray.h"
#include "plotpad/model/ShowGeom.h"

#include "include/INameValMap.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CStringArray.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

using platform::CArchive;
using platform::VERSIONABLE_SCHEMA;

PLATFORM_IMPLEMENT_SERIAL(CTextObj, CShowObj, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CVarTextObj, CShowObj, VERSIONABLE_SCHEMA | 1)

// ---- label

void CTextLabel::DrawLabel(CGraphDC& dc)
{
    // The right and bottom fields hold position plus extent, as in a GDI rectangle: a 30 by 12
    // text at (10, 20) gives 10, 20, 40, 32.
    if (m_bRemeasure) {
        const QPoint p = point();
        const QSize extent = dc.GetTextExtent(m_strDisplay);
        m_rcText = QRect(p, QPoint(p.x() + extent.width(), p.y() + extent.height()));
        m_bRemeasure = false;
    }
    dc.DrawText(m_rcText, m_strDisplay, UI::gdi::DT_CENTER | UI::gdi::DT_VCENTER | UI::gdi::DT_NOCLIP);
}

void CTextLabel::MoveLabel(QPoint offset)
{
    MoveBy(offset);
    // The rectangle shifts with the point, so the label can be hit at its new place before it is
    // drawn again.
    m_rcText = QRect(m_rcText.topLeft() + offset, m_rcText.bottomRight() + offset);
}

bool CTextLabel::LabelHit(const QRect& rect) const
{
    const QPoint c = showgeom::centreOf(rect);
    // The comparisons are strict, so a centre on the edge misses and an empty rectangle is never
    // hit: with left 10 and right 40, x hits from 11 to 39.
    return m_rcText.left() < c.x() && c.x() < m_rcText.right() && m_rcText.top() < c.y() && c.y() < m_rcText.bottom();
}

// ---- fixed text

CTextObj::CTextObj()
    : m_strText(QStringLiteral("文本"))
{
}

CTextObj::CTextObj(QPoint at)
    : m_label(at.x(), at.y())
    , m_strText(QStringLiteral("文本"))
{
    m_label.SetText(m_strText);
}

void CTextObj::Serialize(CArchive& ar)
{
    CShowObj::Serialize(ar);
    m_label.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strText;
        return;
    }
    ar >> m_strText;
    m_label.SetText(m_strText);
}

void CTextObj::Draw(CGraphDC& dc) { m_label.DrawLabel(dc); }

bool CTextObj::EditProperties(IGraphUi& ui)
{
    QString text = m_strText;
    // An empty text is refused here as well, whatever the dialog returns.
    if (!ui.EditText(text) || text.isEmpty())
        return false;
    m_strText = text;
    m_label.SetText(text);
    return true;
}

QPoint CTextObj::GetHandle(int) const { return m_label.point(); }
void CTextObj::MoveBy(QPoint offset) { m_label.MoveLabel(offset); }
// Dragging the handle moves the whole label by the difference from its current pixel; a label at x
// = 10.7 dragged to 20 moves by 10 and ends at 20.7, still pixel 20.
void CTextObj::MoveHandleTo(int, QPoint point) { m_label.MoveLabel(point - m_label.point()); }
bool CTextObj::HitTest(const QRect& rect) const { return m_label.LabelHit(rect); }

// ---- variable text

CVarTextObj::CVarTextObj()
    : m_strings({QStringLiteral("X"), QStringLiteral("0"), QString()})
{
    rebuildDisplay();
}

CVarTextObj::CVarTextObj(QPoint at)
    : CVarTextObj()
{
    m_label.m_x = at.x();
    m_label.m_y = at.y();
}

// The initial name and value give "X=0". SetName and SetValue both have to call this, or the
// drawing keeps the old text.
void CVarTextObj::rebuildDisplay() { m_label.SetText(platform::formatText(u"%s=%s", name(), value())); }

void CVarTextObj::SetName(const QString& name)
{
    m_strings[0] = name;
    rebuildDisplay();
}

void CVarTextObj::SetValue(const QString& value)
{
    m_strings[1] = value;
    rebuildDisplay();
}

void CVarTextObj::SetComment(const QString& comment)
{
    // A loaded list may hold only name and value, so it is padded before the third entry is
    // written.
    while (m_strings.size() < 3)
        m_strings.append(QString());
    m_strings[2] = comment;
}

void CVarTextObj::Serialize(CArchive& ar)
{
    CShowObj::Serialize(ar);
    m_label.Serialize(ar);
    if (ar.IsStoring()) {
        platform::CStringArray(m_strings).Serialize(ar);
        return;
    }
    platform::CStringArray strings;
    strings.Serialize(ar);
    // The name and value are indexed without a check elsewhere, so a shorter list is rejected
    // before it replaces m_strings; a missing comment is accepted.
    if (strings.GetSize() < 2)
        throwFormatError(ar, QStringLiteral("variable text with %1 of its name and value").arg(strings.GetSize()));
    m_strings = strings.texts();
    rebuildDisplay();
}

void CVarTextObj::ShowTip(IGraphUi& tip, const UI::LOGFONTW& font)
{
    const QRect& r = m_label.m_rcText;
    // The offset is the text's width plus 5: a rectangle from 10 to 40 gives 35, which puts the
    // tip 5 pixels past the right edge.
    tip.ShowTip(r, comment(), r.right() - r.left() + 5, font);
}

void CVarTextObj::Draw(CGraphDC& dc) { m_label.DrawLabel(dc); }

bool CVarTextObj::EditProperties(IGraphUi& ui)
{
    QString newName = name();
    QString newComment = comment();
    if (!ui.EditVariable(newName, newComment))
        return false;
    SetComment(newComment);
    SetName(newName);
    return true;
}

void CVarTextObj::EditValue(IGraphUi& ui, INameValMap* map)
{
    double entered = 0;
    // The dialog starts from the host's value, not the displayed one, and from 0 when the host
    // does not know the name.
    if (map && map->IsVarExist(name()))
        entered = platform::wtof(map->GetVarVal(name()));
    if (!ui.EditValue(entered))
        return;
    // Every digit the user confirmed reaches the host, not the six of "%g", and in plain
    // notation, as the host's expressions have no exponent.
    const QString text = platform::plainNumberText(entered, 15);
    SetValue(text);
    // The name is sent even if the map did not know it; without a map the value stays in the
    // drawing only.
    if (map)
        map->SetVarVal(name(), text);
}

QPoint CVarTextObj::GetHandle(int) const { return m_label.point(); }

void CVarTextObj::OnHover(CGraphMouseCtx* context)
{
    if (context)
        context->SetHighlighted(this);
}

void CVarTextObj::MoveBy(QPoint offset) { m_label.MoveLabel(offset); }
void CVarTextObj::MoveHandleTo(int, QPoint point) { m_label.MoveLabel(point - m_label.point()); }
bool CVarTextObj::HitTest(const QRect& rect) const { return m_label.LabelHit(rect); }

void CVarTextObj::RefreshValue(INameValMap* map)
{
    // The existence check comes first because a map may throw for an unknown name, as
    // CEmptyNameValMap does; the last value then stays on display.
    if (map && map->IsVarExist(name()))
        SetValue(map->GetVarVal(name()));
}
