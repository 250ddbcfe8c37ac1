#include "plotpad/model/PictureBitmap.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphUi.h"
#include "plotpad/model/OwnedArray.h"

#include "platform/archive/CArchive.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cstring>

using platform::CArchive;

namespace {

enum class ImageKind { None, Bitmap, Rendered };

// The first of the suffixes, in this order, found anywhere after the path's first character
// decides, so "plan.BMP.GIF" is a bitmap and "plan.jpg.bak" a JPEG.
ImageKind kindOf(const QString& path)
{
    const QString upper = path.toUpper();
    const struct {
        QLatin1StringView suffix;
        ImageKind kind;
    } kinds[] = {{QLatin1StringView(".BMP"), ImageKind::Bitmap}, {QLatin1StringView(".ICO"), ImageKind::Rendered},
                 {QLatin1StringView(".JPG"), ImageKind::Rendered}, {QLatin1StringView(".JPEG"), ImageKind::Rendered},
                 {QLatin1StringView(".GIF"), ImageKind::Rendered}};
    for (const auto& k : kinds) {
        if (upper.indexOf(k.suffix, 1) > 0)
            return k.kind;
    }
    return ImageKind::None;
}

// What a bitmap made from an empty description is: one pixel, one bit deep; white, so that
// it leaves no mark on the drawing.
QImage emptyDescriptionBitmap()
{
    QImage image(1, 1, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    return image;
}

// One bit per pixel, a set bit white; kept one bit deep so it is stored as it came.
QImage decodeMono(const QByteArray& bits, int width, int height, int rowBytes)
{
    QImage raw(reinterpret_cast<const uchar*>(bits.constData()), width, height, rowBytes, QImage::Format_Mono);
    raw.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return raw.copy();
}

// 5-6-5 pixels widen each channel as v * 255 / max; Qt's RGB16 conversion repeats the high bits
// instead (16 of 31 gives 132, not 131), so these are decoded here.
QImage decode565(const QByteArray& bits, int width, int height, int rowBytes)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(bits.constData()) + qint64(y) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
            const unsigned r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
            out[x] = qRgb(int(r * 255 / 31), int(g * 255 / 63), int(b * 255 / 31));
        }
    }
    return image;
}

// Rows of B, G, R (and an unused fourth byte), or of 5-6-5 pixels.
QImage decodeRows(const QByteArray& bits, int width, int height, int rowBytes, int bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return decode565(bits, width, height, rowBytes);
    QByteArray rows = bits;
    if (bitsPerPixel == 32 && rowBytes % 4 != 0) {
        // QImage reads 32-bit pixels from rows that start on 4-byte boundaries only.
        const qsizetype packed = qsizetype(width) * 4;
        rows = QByteArray(packed * height, Qt::Uninitialized);
        for (int y = 0; y < height; ++y)
            std::memcpy(rows.data() + packed * y, bits.constData() + qint64(y) * rowBytes, std::size_t(packed));
        rowBytes = int(packed);
    }
    const QImage::Format format = bitsPerPixel == 32 ? QImage::Format_ARGB32 : QImage::Format_BGR888;
    const QImage raw(reinterpret_cast<const uchar*>(rows.constData()), width, height, rowBytes, format);
    // Another format, so a copy that owns its pixels; the fourth byte is dropped.
    return raw.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void CPictureBitmap::SetImage(const QImage& image)
{
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

bool CPictureBitmap::LoadFromFile(const QString& path, qint64 fill)
{
    if (HasBitmap())
        return false;
    const ImageKind kind = kindOf(path);
    if (kind == ImageKind::None)
        return false;
    QImageReader reader(path);
    // A bitmap name holds a bitmap or nothing; the rendered kinds are told by their content.
    if (kind == ImageKind::Bitmap) {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    }
    const QImage read = reader.read();
    if (read.isNull())
        return false;
    if (kind == ImageKind::Bitmap) {
        SetImage(read);
        return HasBitmap();
    }
    QImage rendered(read.size(), QImage::Format_RGB32);
    rendered.fill(UI::toQColor(fill < 0 ? m_crFill : UI::COLORREF(fill)));
    QPainter painter(&rendered);
    painter.drawImage(0, 0, read);
    painter.end();
    m_image = rendered;
    return true;
}

bool CPictureBitmap::Choose(IGraphUi& ui)
{
    FileChoice choice;
    choice.open = true;
    choice.filter = QStringLiteral("图像 (*.bmp, *.gif, *.jpeg, *.jpg)|*.bmp;*.gif;*.jpeg;*.jpg||");
    choice.overwritePrompt = true;
    const QString path = ui.ChooseFile(choice);
    if (path.isEmpty())
        return false;
    CPictureBitmap chosen(UI::RGB(255, 255, 255));
    if (chosen.LoadFromFile(path))
        SetImage(chosen.m_image);
    return true;
}

void CPictureBitmap::DrawAt(CGraphDC& dc) const
{
    if (HasBitmap() && m_image.width() != 0 && m_image.height() != 0)
        dc.DrawImage(QPoint(0, 0), m_image);
}

void CPictureBitmap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_image.format() == QImage::Format_Mono) {
            StoreMono(ar);
            ar << std::uint32_t(m_crFill);
            return;
        }
        const std::int32_t width = HasBitmap() ? m_image.width() : 0;
        const std::int32_t height = HasBitmap() ? m_image.height() : 0;
        const std::int32_t rowBytes = width * 4;
        ar << std::int32_t(0) << width << height << rowBytes << std::uint16_t(HasBitmap() ? 1 : 0)
           << std::uint16_t(HasBitmap() ? 32 : 0);
        QByteArray row(rowBytes, '\0');
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                row[4 * x] = char(qBlue(in[x]));
                row[4 * x + 1] = char(qGreen(in[x]));
                row[4 * x + 2] = char(qRed(in[x]));
            }
            ar.Write(row.constData(), row.size());
        }
        ar << std::uint32_t(m_crFill);
        return;
    }
    std::int32_t type = 0, width = 0, height = 0, rowBytes = 0;
    std::uint16_t planes = 0, bitsPerPixel = 0;
    ar >> type >> width >> height >> rowBytes >> planes >> bitsPerPixel;
    if (width < 0 || height < 0 || rowBytes < 0)
        throwFormatError(ar, QStringLiteral("picture of %1 by %2 pixels, %3 bytes a row").arg(width).arg(height).arg(rowBytes));
    const std::int64_t needed = (std::int64_t(width) * bitsPerPixel * std::max<int>(planes, 1) + 7) / 8;
    if (rowBytes < needed)
        throwFormatError(ar, QStringLiteral("picture rows of %1 bytes for %2 pixels of %3 bits").arg(rowBytes).arg(width).arg(bitsPerPixel));
    const std::uint64_t size = std::uint64_t(height) * std::uint64_t(rowBytes);
    ar.CheckAvailable(size);
    QByteArray bits(static_cast<qsizetype>(size), Qt::Uninitialized);
    ar.ReadExact(bits.data(), size);
    std::uint32_t fill = 0;
    ar >> fill;

    m_crFill = fill;
    // An empty description still makes a bitmap under GDI: one monochrome pixel, which a
    // later save writes back at that size.
    if (type == 0 && width == 0 && height == 0 && rowBytes == 0 && planes == 0 && bitsPerPixel == 0) {
        m_image = emptyDescriptionBitmap();
        return;
    }
    const bool known = planes == 1 && (bitsPerPixel == 32 || bitsPerPixel == 24 || bitsPerPixel == 16 || bitsPerPixel == 1);
    if (!known || width == 0 || height == 0)
        m_image = QImage();
    else if (bitsPerPixel == 1)
        m_image = decodeMono(bits, width, height, rowBytes);
    else
        m_image = decodeRows(bits, width, height, rowBytes, bitsPerPixel);
}

void CPictureBitmap::StoreMono(CArchive& ar) const
{
    // Rows padded to 16 bits, as a one-bit device bitmap describes itself.
    const std::int32_t width = m_image.width();
    const std::int32_t height = m_image.height();
    const std::int32_t rowBytes = (width + 15) / 16 * 2;
    ar << std::int32_t(0) << width << height << rowBytes << std::uint16_t(1) << std::uint16_t(1);
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < height; ++y) {
        std::memcpy(row.data(), m_image.constScanLine(y), static_cast<std::size_t>((width + 7) / 8));
        ar.Write(row.constData(), row.size());
    }
}
