/*
 * Draws lines and one-line texts, given in logical units, through a QPainter. Font sizes, text
 * extents and the page area come from the attribute device, while positions are converted with the
 * resolution of the painter's own device. Mapping mode, font and alignment are state that later
 * calls depend on, so the mapping mode has to be set before a font is selected or a text measured.
 */
#include "corestone/report/PrintCanvas.h"

#include "corestone/UI/gdi/AutoFont.h"
#include "platform/gdi/GdiPaint.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace report {

namespace {

constexpr double HundredthsOfMmPerInch = 2540.0;

// The faces the reports ask for ("黑体", "新宋体") are Windows fonts; this one carries the
// Chinese glyphs on our systems and gives PDF files a correct text layer.
const QString ChineseFallbackFace = QStringLiteral("WenQuanYi Micro Hei");

} // namespace

CPrintCanvas::~CPrintCanvas() = default;

CPainterCanvas::CPainterCanvas(QPainter& painter, const QPaintDevice* attributes)
    : m_painter(painter)
    , m_attributes(attributes)
{
    if (!m_painter.isActive())
        return;
    QPen pen(Qt::black);
    pen.setWidth(1);
    // A cosmetic pen stays one device pixel wide under any painter transform.
    pen.setCosmetic(true);
    m_painter.setPen(pen);
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

CPainterCanvas::~CPainterCanvas() = default;

const QPaintDevice* CPainterCanvas::attributes() const { return m_attributes ? m_attributes : m_painter.device(); }

bool CPainterCanvas::IsPrinting() const
{
    const QPaintDevice* device = attributes();
    return device && device->devType() == QInternal::Printer;
}

int CPainterCanvas::SetMapMode(int mode)
{
    const int previous = m_mapMode;
    // Any mode other than MM_HIMETRIC is treated as MM_TEXT.
    m_mapMode = mode == MM_HIMETRIC ? MM_HIMETRIC : MM_TEXT;
    return previous;
}

int CPainterCanvas::GetVertSize() const
{
    const QPaintDevice* device = attributes();
    return device ? device->heightMM() : 0;
}

double CPainterCanvas::logicalToDevice(double length, bool vertical, const QPaintDevice* device) const
{
    if (m_mapMode != MM_HIMETRIC)
        return length;
    // At 96 dpi, also assumed without a device, a length of 2540 gives 96 pixels.
    const int dpi = device ? (vertical ? device->logicalDpiY() : device->logicalDpiX()) : 96;
    return length * dpi / HundredthsOfMmPerInch;
}

QPointF CPainterCanvas::ToDevice(int x, int y) const
{
    if (m_mapMode != MM_HIMETRIC)
        return QPointF(x, y);
    const QPaintDevice* device = m_painter.device();
    // Logical y grows upwards and device y downwards: at 96 dpi (2540, -1270) becomes (96, 48).
    return QPointF(logicalToDevice(x, false, device), -logicalToDevice(y, true, device));
}

QRect CPainterCanvas::DrawRect() const
{
    const QPaintDevice* device = attributes();
    return device ? DrawRectOf(*device) : QRect();
}

QRect CPainterCanvas::DrawRectOf(const QPaintDevice& device)
{
    // Inverts the MM_HIMETRIC scaling: 960 pixels at 96 dpi give 25400.
    const int right = static_cast<int>(std::lround(device.width() * HundredthsOfMmPerInch / device.logicalDpiX()));
    const int height = static_cast<int>(std::lround(device.height() * HundredthsOfMmPerInch / device.logicalDpiY()));
    return UI::gdi::makeRect(0, 0, right, -height);
}

void CPainterCanvas::SelectFont(const UI::CAutoFont& autoFont)
{
    const UI::LOGFONTW& lf = autoFont.GetLogFont();
    QFont font = autoFont.font();
    font.setFamilies({lf.lfFaceName, ChineseFallbackFace});
    // Sized in points on the attribute device, so the page's drawing device only renders it.
    const QPaintDevice* device = attributes();
    // Height 0 keeps the size the font came with. Other heights are converted under the mapping
    // mode in force now; a later SetMapMode does not resize the font.
    if (lf.lfHeight != 0 && device) {
        double em = logicalToDevice(std::abs(lf.lfHeight), true, device);
        if (lf.lfHeight > 0) {
            // A positive height asks for the whole cell (ascent and descent), as GDI reads it.
            QFont probe = font;
            probe.setPointSizeF(100.0);
            const QFontMetricsF metrics(probe, device);
            if (metrics.height() > 0)
                em *= 100.0 * device->logicalDpiY() / 72.0 / metrics.height();
        }
        // The lower limit is there because setPointSizeF needs a size above 0.
        font.setPointSizeF(std::max(0.1, em * 72.0 / device->logicalDpiY()));
    }
    m_font = font;
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

QSize CPainterCanvas::GetTextExtent(const QString& text) const
{
    const QPaintDevice* device = attributes();
    const QFontMetricsF metrics(m_font, device);
    // Device pixels per logical unit; dividing by them turns the metrics back into logical units.
    // In MM_TEXT both factors are 1.
    const double toLogical = logicalToDevice(1.0, false, device);
    const double toLogicalY = logicalToDevice(1.0, true, device);
    return QSize(static_cast<int>(std::lround(metrics.horizontalAdvance(text) / toLogical)),
        static_cast<int>(std::lround(metrics.height() / toLogicalY)));
}

unsigned CPainterCanvas::SetTextAlign(unsigned align)
{
    const unsigned previous = m_align;
    m_align = align;
    return previous;
}

void CPainterCanvas::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    // Measured on the drawing device, because the alignment shift must match the glyphs drawn
    // there.
    const QFontMetricsF metrics(m_font, m_painter.device());
    QPointF at = ToDevice(x, y);
    const double advance = metrics.horizontalAdvance(text);
    // Tested first and by equality, because TA_CENTER (6) contains the TA_RIGHT bit (2).
    if (m_align == TA_CENTER)
        at.rx() -= advance / 2;
    else if (m_align & TA_RIGHT)
        at.rx() -= advance;
    // drawText places the baseline at the point, so the top edge is moved down by the ascent.
    at.ry() += metrics.ascent();
    m_painter.drawText(at, text);
}

void CPainterCanvas::Line(int x1, int y1, int x2, int y2) { m_painter.drawLine(ToDevice(x1, y1), ToDevice(x2, y2)); }

} // namespace report
