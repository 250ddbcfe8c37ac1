#pragma once

#include "corestone/graph/opengl/IWorldGraphCtrl.h"
#include "corestone/graph/sketch/GraphInterfaces.h"
#include "outlinekit/model/SketchInterfaces.h"
#include "outlinekit/model/SketchRecords.h"

#include <QFile>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace sketchtest {

// The schematic as the sketch sees it: remembers what was shown last under each id and
// answers the user's last action as a test sets it.
class RecordingGraphCtrl : public UI::IGraphCtrl {
public:
    // One record serves every kind of shape, and kind tells which fields were filled; the others
    // keep empty or zero values. For the two dimension lines, keys holds the positions along the
    // line and offset its fixed coordinate.
    struct Shape {
        QString kind;
        QPoint a, b;
        double angle = 0;
        QString text;
        int offset = 0;
        std::vector<unsigned int> keys;
        std::vector<QString> texts;
    };

    std::map<unsigned long, Shape> shapes;
    int clears = 0;
    int repaints = 0;
    // Zero means that nothing is selected.
    unsigned long selected = 0;
    unsigned long dimIndex = 0;
    double dimValue = 0;
    bool dimAxisX = true;
    int moveHandle = 0;
    QPoint movePoint;

    // Only the drawing is dropped. The selection and the other user input stay as the test set
    // them.
    void Clear() override
    {
        shapes.clear();
        ++clears;
    }
    void DelGraph(unsigned long id) override { shapes.erase(id); }
    unsigned long GetDimIndex() const override { return dimIndex; }
    double GetDimVal() const override { return dimValue; }
    int GetMoveHandle() const override { return moveHandle; }
    QPoint GetMovePoint() const override { return movePoint; }
    unsigned long GetSelectedGraphID() const override { return selected; }
    std::vector<unsigned long> GetSelectedGraphIDs() const override
    {
        return selected ? std::vector<unsigned long>{selected} : std::vector<unsigned long>{};
    }
    // The receiver is not kept, so this view never reports a change; a test calls the sketch
    // itself after setting the input members.
    void InitMsgRev(UI::IChangeNotify*) override {}
    void InvalidateCtrl() override { ++repaints; }
    bool IsDimAxisX() const override { return dimAxisX; }
    void ShowArc(unsigned long id, const QPoint& start, const QPoint& end, double angle) override
    {
        shapes[id] = Shape{QStringLiteral("arc"), start, end, angle, {}, 0, {}, {}};
    }
    // The radius is not recorded, and the centre fills both points.
    void ShowCircle(unsigned long id, QPoint centre, unsigned int) override
    {
        shapes[id] = Shape{QStringLiteral("circle"), centre, centre, 0, {}, 0, {}, {}};
    }
    // For a horizontal line the offset is y and the keys are x positions.
    void ShowHorDimLine(unsigned long id, int y, std::vector<unsigned int> xs, std::vector<QString> texts) override
    {
        shapes[id] = Shape{QStringLiteral("hor"), {}, {}, 0, {}, y, std::move(xs), std::move(texts)};
    }
    void ShowLine(unsigned long id, QPoint from, QPoint to) override
    {
        shapes[id] = Shape{QStringLiteral("line"), from, to, 0, {}, 0, {}, {}};
    }
    void ShowDimText(unsigned long id, QPoint centre, const QString& text) override
    {
        shapes[id] = Shape{QStringLiteral("dimtext"), centre, centre, 0, text, 0, {}, {}};
    }
    void ShowText(unsigned long id, QPoint centre, const QString& text) override
    {
        shapes[id] = Shape{QStringLiteral("text"), centre, centre, 0, text, 0, {}, {}};
    }
    // The counterpart of the horizontal line: here the offset is x and the keys are y positions.
    void ShowVerDimLine(unsigned long id, int x, std::vector<unsigned int> ys, std::vector<QString> texts) override
    {
        shapes[id] = Shape{QStringLiteral("ver"), {}, {}, 0, {}, x, std::move(ys), std::move(texts)};
    }
};

// The true-scale view: the world shapes by id, and how often it was cleared and zoomed.
class RecordingWorldCtrl : public UI::IWorldGraphCtrl {
public:
    // The flag arc tells the two kinds apart; radius and bigArc are left at 0 and false for a
    // line.
    struct Shape {
        bool arc = false;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
        bool bigArc = false;
    };
    std::map<unsigned long, Shape> shapes;
    int clears = 0;
    int zooms = 0;

    void Clear() override
    {
        shapes.clear();
        ++clears;
    }
    void ShowArc(unsigned long id, float x1, float y1, float x2, float y2, float radius, bool bigArc) override
    {
        shapes[id] = Shape{true, x1, y1, x2, y2, radius, bigArc};
    }
    // This overload describes the arc by three points. The middle one is dropped and the radius is
    // recorded as 0, so only the two ends can be checked.
    void ShowArc(unsigned long id, float x1, float y1, float, float, float x2, float y2) override
    {
        shapes[id] = Shape{true, x1, y1, x2, y2, 0, false};
    }
    void ShowLine(unsigned long id, float x1, float y1, float x2, float y2) override
    {
        shapes[id] = Shape{false, x1, y1, x2, y2, 0, false};
    }
    void ZoomE() override { ++zooms; }
};

// The editor around a sketch: the result box as a list of texts, long jobs run at once.
class FakeEditHost : public ISketchEditHost {
public:
    // Both views are members, so the pointers handed out below are valid for as long as the host
    // itself.
    RecordingGraphCtrl graph;
    RecordingWorldCtrl world;
    QString path = QStringLiteral("Sketch1.skc");
    QStringList results;
    QStringList jobTitles;
    // Goes up for on and down for off, so a balanced run ends at 0.
    int waitCursorDepth = 0;
    int clearCount = 0;

    UI::IGraphCtrl* GetSchematic() override { return &graph; }
    UI::IWorldGraphCtrl* GetTrueScaleView() override { return &world; }
    QString GetPathName() const override { return path; }
    void ClearResult() override
    {
        results.clear();
        ++clearCount;
    }
    void AppendResult(const QString& text) override { results << text; }
    void ShowWaitCursor(bool on) override { waitCursorDepth += on ? 1 : -1; }
    // The job runs inside the call and its result is passed back unchanged, so the work is
    // finished on return. Title and tip are kept as one text with '|' between them.
    bool RunLongJob(const QString& title, const QString& tip, const std::function<bool()>& job) override
    {
        jobTitles << title + QLatin1Char('|') + tip;
        return job();
    }
    QString resultText() const { return results.join(QString()); }
};

// One axis of a point: the position in the schematic and the true length in millimetres.
inline CEntityPoint::Coord coord(unsigned screen, double mm)
{
    return {screen, misc::vlLenObj(mm)};
}

// The arguments go axis by axis, screen before world: first both x values, then both y values. The
// arc is left at its default.
inline std::shared_ptr<CPLineSketchNode> node(unsigned sx, double wx, unsigned sy, double wy)
{
    return std::make_shared<CPLineSketchNode>(coord(sx, wx), coord(sy, wy));
}

// The calculator's starting outline: a 200 mm square.
inline std::vector<std::shared_ptr<CPLineSketchNode>> startingSquare()
{
    // Screen y grows from 80 to 280 while world y falls from -50 to -250, so the two axes run in
    // opposite directions. New nodes are built on each call, and changing one outline does not
    // affect another.
    return {node(80, 100, 80, -50), node(280, 300, 80, -50), node(280, 300, 280, -250), node(80, 100, 280, -250)};
}

// Bytes of a hex file whose '#' starts a comment.
inline QByteArray readHexFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file, so callers
    // check the size.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray hex;
    for (QByteArray line : file.readAll().split('\n')) {
        const int comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        // simplified() turns tabs and a trailing carriage return into plain spaces, which are then
        // removed. The lines are joined before decoding, so the digits are paired across the whole
        // file.
        hex += line.simplified().replace(' ', "");
    }
    return QByteArray::fromHex(hex);
}

} // namespace sketchtest
