/*
 * Paints centred texts and turns clicks on dimension texts into calls carrying the number shown.
 * Layout waits for the first painting because the font comes from the painter, and until then hit
 * and hover tests fail. The dimension classes reuse that painting with another colour and differ
 * in how they report a click.
 */
#include "corestone/graph/sketch/DrawText.h"

#include "platform/gdi/GdiPaint.h"
#include "platform/text/NumberText.h"

#include <QFontMetrics>
#include <QPainter>

namespace UI {

vlDrawText::vlDrawText(unsigned long id, QPoint centre, const QString& text)
    : vlDrawObj(id)
    , m_centre(centre)
    , m_text(text)
{
}

void vlDrawText::DrawIn(QPainter* painter, const QColor& colour)
{
    if (m_layoutPending) {
        const QFontMetrics metrics(painter->font());
        // Halves are whole pixels, so a width of 41 reaches 20 pixels to each side of the centre.
        const int cx = metrics.horizontalAdvance(m_text), cy = metrics.height();
        m_rect = QRect(QPoint(m_centre.x() - cx / 2, m_centre.y() - cy / 2), QPoint(m_centre.x() + cx / 2, m_centre.y() + cy / 2));
        m_layoutPending = false;
    }
    painter->save();
    painter->setPen(colour);
    // DT_NOCLIP lets glyphs extend past the measured rectangle instead of being cut off.
    gdi::drawText(*painter, m_rect, m_text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOCLIP);
    painter->restore();
}

void vlDrawText::Draw(QPainter* painter)
{
    DrawIn(painter, Qt::white);
}

bool vlDrawText::HitTest(const QRect& r) const
{
    return !m_layoutPending && vlDrawObj::HitTest(r);
}

vlDrawDimText::vlDrawDimText(unsigned long id, QPoint centre, const QString& text)
    : vlDrawText(id, centre, text)
{
}

double vlDrawDimText::ValueOf(const QString& text)
{
    qsizetype i = 0;
    // Every character before the first digit or point is skipped, a minus sign included.
    while (i < text.size() && !text[i].isDigit() && text[i] != u'.')
        ++i;
    return platform::wtof(QStringView(text).mid(i));
}

void vlDrawDimText::OnClick(IDimTextClick* receiver)
{
    receiver->OnDimTextClick(this, m_id, ValueOf(m_text));
}

void vlDrawDimText::DrawHot(QPainter* painter)
{
    const QColor magenta(255, 0, 255);
    // Must precede the underline, since this call may be the one that measures m_rect.
    DrawIn(painter, magenta);
    gdi::line(*painter, QPoint(m_rect.left(), m_rect.bottom()), QPoint(m_rect.right(), m_rect.bottom()), RGB(255, 0, 255));
}

vlDrawAxisDimText::vlDrawAxisDimText(unsigned long index, QPoint centre, const QString& text, int axis)
    : vlDrawDimText(index, centre, text)
    , m_axis(axis)
{
}

void vlDrawAxisDimText::OnClick(IDimTextClick* receiver)
{
    // Parses the text from its first character, without the prefix skipping of ValueOf, and passes
    // the id as the segment index.
    receiver->OnAxisDimTextClick(this, m_axis, m_id, platform::wtof(m_text));
}

} // namespace UI
