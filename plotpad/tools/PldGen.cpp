// Builds the delivered drawings: each readable source (one object a line) becomes a ".pld"
// file made with Plotpad's own objects and saved through the drawing document, so the bytes
// are what the run-time control reads.
//
//   plotpad_pldgen <source folder> <target folder>
//
// A source "<name>.txt" (UTF-8) gives "<name>.pld". Blank lines and lines starting with '#'
// are skipped; coordinates are window pixels, y downwards; angles in degrees:
//   pen R G B [width [style]]      pen of the figures that follow (start: white, 1, solid);
//                                  dimension lines and texts have no pen of their own
//   line x1 y1 x2 y2
//   rect x1 y1 x2 y2
//   circle cx cy r
//   ellipse cx cy ax ay            semi-axes
//   arc x1 y1 x2 y2 sweep          from the first point to the second
//   dim x1 y1 x2 y2                dimension line
//   text x y <text>
//   var x y <name> <value> <comment>
#include "plotpad/model/ArcObj.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/PictureBitmap.h"
#include "plotpad/model/TextObjs.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <numbers>

namespace {

// The fill of a background picture's transparent parts (none has one): the dialog face grey,
// fixed so that the bytes do not follow the desktop.
constexpr UI::COLORREF kPictureFill = UI::RGB(240, 240, 240);

struct Pen {
    int r = 255, g = 255, b = 255;
    int width = 1;
    int style = 0;
};

[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw std::runtime_error((where + QStringLiteral(": ") + what).toStdString());
}

std::unique_ptr<CShowObj> withPen(std::unique_ptr<CShowObj> object, const Pen& pen)
{
    if (auto* impl = dynamic_cast<CShowObjImpl*>(&object->impl())) {
        impl->m_crColor = UI::RGB(pen.r, pen.g, pen.b);
        impl->m_nWidth = pen.width;
        impl->m_nPenStyle = pen.style;
    }
    return object;
}

// The numbers of fields [1, 1 + count) of a line.
std::vector<double> numbers(const QStringList& fields, int count, const QString& where)
{
    if (fields.size() < 1 + count)
        fail(where, QStringLiteral("needs %1 numbers").arg(count));
    std::vector<double> values;
    for (int i = 1; i <= count; ++i) {
        bool ok = false;
        values.push_back(fields[i].toDouble(&ok));
        if (!ok)
            fail(where, QStringLiteral("'%1' is no number").arg(fields[i]));
    }
    return values;
}

QPoint at(double x, double y) { return QPoint(qRound(x), qRound(y)); }

// The text after the first `skip` blank-separated fields of a line.
QString rest(const QString& line, int skip)
{
    qsizetype pos = 0;
    for (int i = 0; i < skip; ++i) {
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        while (pos < line.size() && !line[pos].isSpace())
            ++pos;
    }
    return line.mid(pos).trimmed();
}

void build(CGraphDoc& doc, const QString& sourcePath)
{
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(sourcePath, QStringLiteral("cannot be read"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    Pen pen;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const QString where = QStringLiteral("%1:%2").arg(sourcePath).arg(n + 1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        const QString& kind = fields[0];
        if (kind == u"pen") {
            if (fields.size() < 4)
                fail(where, QStringLiteral("pen needs a colour"));
            const auto v = numbers(fields, int(std::min<qsizetype>(fields.size() - 1, 5)), where);
            pen = Pen {int(v[0]), int(v[1]), int(v[2]), v.size() > 3 ? int(v[3]) : 1, v.size() > 4 ? int(v[4]) : 0};
        } else if (kind == u"line") {
            const auto v = numbers(fields, 4, where);
            doc.AddObject(withPen(std::make_unique<CLineObj>(at(v[0], v[1]), at(v[2], v[3])), pen));
        } else if (kind == u"rect") {
            const auto v = numbers(fields, 4, where);
            doc.AddObject(withPen(std::make_unique<CRectObj>(at(v[0], v[1]), at(v[2], v[3])), pen));
        } else if (kind == u"circle") {
            const auto v = numbers(fields, 3, where);
            doc.AddObject(withPen(std::make_unique<CCircleObj>(at(v[0], v[1]), at(v[0] + v[2], v[1])), pen));
        } else if (kind == u"ellipse") {
            const auto v = numbers(fields, 4, where);
            doc.AddObject(withPen(std::make_unique<CEllipseObj>(at(v[0], v[1]), v[2], v[3]), pen));
        } else if (kind == u"arc") {
            const auto v = numbers(fields, 5, where);
            const double sweep = v[4] * std::numbers::pi / 180.0;
            doc.AddObject(withPen(std::make_unique<CArcObj>(at(v[0], v[1]), at(v[2], v[3]), sweep), pen));
        } else if (kind == u"dim") {
            const auto v = numbers(fields, 4, where);
            doc.AddObject(withPen(std::make_unique<CDimLineObj>(at(v[0], v[1]), at(v[2], v[3])), pen));
        } else if (kind == u"text") {
            const auto v = numbers(fields, 2, where);
            auto text = std::make_unique<CTextObj>(at(v[0], v[1]));
            text->m_strText = rest(line, 3);
            text->m_label.SetText(text->m_strText);
            if (text->m_strText.isEmpty())
                fail(where, QStringLiteral("text without text"));
            doc.AddObject(std::move(text));
        } else if (kind == u"var") {
            const auto v = numbers(fields, 2, where);
            if (fields.size() < 5)
                fail(where, QStringLiteral("var needs a name and a value"));
            auto var = std::make_unique<CVarTextObj>(at(v[0], v[1]));
            var->SetName(fields[3]);
            var->SetValue(fields[4]);
            var->SetComment(rest(line, 5));
            doc.AddObject(std::move(var));
        } else {
            fail(where, QStringLiteral("unknown object '%1'").arg(kind));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A drawing reads the desktop's palette when made: no display is needed, and none may
    // change the bytes.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: plotpad_pldgen <source folder> <target folder>\n");
        return 2;
    }
    const QDir sources(args[1]);
    const QString target = args[2];
    if (!QDir().mkpath(target)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(target));
        return 1;
    }
    const QStringList names = sources.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no drawing sources in %s\n", qPrintable(args[1]));
        return 1;
    }
    try {
        for (const QString& name : names) {
            const QString output = target + u'/' + name.chopped(4) + QStringLiteral(".pld");
            QFile::remove(output);
            CGraphDoc doc;
            doc.Open(output); // no file yet: an empty drawing under this path
            doc.store().m_picture = CPictureBitmap(kPictureFill);
            build(doc, sources.filePath(name));
            if (!doc.SaveIfModified())
                fail(output, QStringLiteral("not written"));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plotpad_pldgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
