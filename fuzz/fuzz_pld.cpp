// Feeds arbitrary bytes to the drawing reader, as a .pld file and as clipboard bytes, and
// draws and hit-tests whatever loaded. Anything but the archive layer's own exceptions, or
// a crash, is a finding.
#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphDoc.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

namespace {

void exercise(CGraphDoc& doc)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CGraphDC dc(painter);
    doc.Draw(dc);
    doc.ObjectAt(QPoint(10, 10));
    doc.SelectAll();
    doc.Draw(dc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_pld";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    CGraphDoc doc;
    try {
        if (data[0] & 1) {
            platform::CMemFile file(bytes);
            platform::CArchive ar(&file, platform::CArchive::load, (data[0] & 0x80) ? 128 : 4096);
            doc.Serialize(ar);
        } else {
            CShowObjCps objects;
            CGraphDoc::objectsFromBytes(bytes, objects);
            for (int i = objects.GetSize() - 1; i >= 0; --i)
                doc.AddObject(objects.Detach(objects.GetAt(i)));
        }
    } catch (const platform::CException&) {
        return 0;
    }
    exercise(doc);
    return 0;
}
