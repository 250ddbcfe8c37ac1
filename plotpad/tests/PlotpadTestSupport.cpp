/*
 * Answers the drawing's dialogs from preset fields and turns documents into bytes and images that
 * tests can compare. With confirm off, the edit dialogs leave their arguments untouched, like a
 * cancelled dialog. Hex text becomes bytes in fromHex, loadBytes reads them into a document, and
 * documentBytes writes them out again. render paints the document for countColour to probe.
 */
#include "PlotpadTestSupport.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphDoc.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/StoredBytes.h"

#include <QPainter>

namespace plotpadtest {

bool FakeGraphUi::EditLineStyle(int& w, UI::COLORREF& c, int& s)
{
    if (!confirm)
        return false;
    w = width;
    c = colour;
    s = style;
    return true;
}

bool FakeGraphUi::EditVariable(QString& n, QString& c)
{
    if (!confirm)
        return false;
    n = name;
    c = comment;
    return true;
}

bool FakeGraphUi::EditText(QString& t)
{
    if (!confirm)
        return false;
    t = text;
    return true;
}

bool FakeGraphUi::EditValue(double& v)
{
    // Recorded before the confirm check, so a cancelled dialog shows its starting value too.
    offeredValue = v;
    if (!confirm)
        return false;
    v = value;
    return true;
}

void FakeGraphUi::ShowTip(const QRect& rect, const QString& t, int xOffset, const UI::LOGFONTW&)
{
    tips.append({rect, t, xOffset});
}

QString FakeGraphUi::ChooseFile(const FileChoice& choice)
{
    fileChoices.append(choice);
    return files.isEmpty() ? QString() : files.takeFirst();
}

QByteArray fromHex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

QByteArray documentBytes(CGraphDoc& doc)
{
    return platform::storedBytes(doc);
}

QString loadBytes(CGraphDoc& doc, const QByteArray& bytes)
{
    platform::CMemFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load);
    try {
        doc.Serialize(ar);
    } catch (const platform::CException& e) {
        // Callers tell failure by a text that is not empty; exceptions of other types pass through
        // to the test.
        return e.GetErrorMessage();
    }
    return QString();
}

QImage render(CGraphDoc& doc, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CGraphDC dc(painter);
    doc.Draw(dc);
    painter.end();
    return image;
}

void fixFill(CGraphDoc& doc, UI::COLORREF fill)
{
    doc.store().m_picture = CPictureBitmap(fill);
}

int countColour(const QImage& image, QRgb colour, QRect area)
{
    int n = 0;
    // QRect's bottom() and right() are inclusive, hence <=; the area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace plotpadtest
