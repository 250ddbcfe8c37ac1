// Feeds arbitrary bytes to the drawing reader, as a .pld file and as clipboard bytes, and
// draws and hit-tests whatever loaded. Anything but the archive layer's own exceptions, or
// a crash, is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "plotpad/model/ArcObj.h"
#include "plotpad/model/FigureObjs.h"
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
#include <limits>
#include <memory>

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

namespace fuzzseeds {

namespace {

// The selector byte (odd: a file), then the drawing as its ".pld" file holds it.
bool seed(const QString& path, CGraphDoc& doc)
{
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    return fuzzsupport::writeFile(path, '\x01' + file.GetData());
}

} // namespace

bool writeSeeds(const QString& folder)
{
    CGraphDoc figures;
    figures.AddObject(std::make_unique<CLineObj>(QPoint(10, 20), QPoint(110, 20)));
    figures.AddObject(std::make_unique<CRectObj>(QPoint(5, 6), QPoint(50, 60)));
    figures.AddObject(std::make_unique<CCircleObj>(QPoint(70, 70), QPoint(90, 70)));
    figures.AddObject(std::make_unique<CArcObj>(QPoint(100, 100), QPoint(70, 130), -1.25));
    figures.AddObject(std::make_unique<CDimLineObj>(QPoint(1, 2), QPoint(3, 40)));
    // Numbers at the ends of their ranges, as a damaged or hand-made file may hold them.
    CGraphDoc extremes;
    for (const std::int32_t tick : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        auto dim = std::make_unique<CDimLineObj>(QPoint(20, 50), QPoint(120, 50));
        dim->m_nTick = tick;
        extremes.AddObject(std::move(dim));
    }
    extremes.AddObject(std::make_unique<CDimLineObj>(QPoint(std::numeric_limits<int>::min(), 0), QPoint(std::numeric_limits<int>::max(), 1)));
    CGraphDoc empty;
    return seed(folder + QStringLiteral("/figures.pld"), figures) && seed(folder + QStringLiteral("/extremes.pld"), extremes)
        && seed(folder + QStringLiteral("/empty.pld"), empty);
}

} // namespace fuzzseeds
