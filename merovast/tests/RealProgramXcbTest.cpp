// The program itself on an X server with a window manager, worked by real pointer and key input
// (xdotool, through the server's XTEST); what it did is read back from the project file it
// saved, what it shows from the screen. Runs under the CTest entry "RealProgramXcb"; elsewhere
// it skips.
#include "MainProgramFixture.h"

#include "platform/testsupport/SmallDisk.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QDir>

namespace {

// The marks a text leaves in an area of an image on the background `back`: the runs of inked
// pixel columns (strokes) and the width from the first to the last. A column dark from top to
// bottom is a cell's edge line, not ink.
struct Ink {
    int strokes = 0;
    int width = 0;
};

Ink inkIn(const QImage& image, const QRect& area, QRgb back)
{
    Ink ink;
    int first = -1;
    bool previous = false;
    for (int x = area.left(); x <= area.right(); ++x) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            dark += qGray(image.pixel(x, y)) < qGray(back) - 96;
        const bool inked = dark > 0 && dark < area.height();
        if (inked && !previous)
            ++ink.strokes;
        if (inked) {
            first = first < 0 ? x : first;
            ink.width = x - first + 1;
        }
        previous = inked;
    }
    return ink;
}

class RealProgramXcb : public MainProgram {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            GTEST_SKIP() << "needs an X server (the CTest entry RealProgramXcb runs it under Xvfb)";
        for (const char* tool : {"xdotool", "openbox", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        MainProgram::SetUp();
    }

    void TearDown() override
    {
        for (QProcess* process : {&m_program, &m_windowManager})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        MainProgram::TearDown();
    }

    // xdotool's output; a failing run fails the test.
    static QString xdotool(const QStringList& arguments, int timeoutMs = 20000)
    {
        QProcess tool;
        tool.start(u"xdotool"_s, arguments);
        const bool finished = tool.waitForFinished(timeoutMs);
        EXPECT_TRUE(finished && tool.exitCode() == 0)
            << "xdotool " << arguments.join(u' ').toStdString() << ": " << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The window's client area on the screen (xwininfo: xdotool counts the window manager's
    // frame twice).
    static QRect geometry(const QString& window)
    {
        QProcess info;
        info.start(u"xwininfo"_s, {u"-id"_s, window});
        EXPECT_TRUE(info.waitForFinished(20000));
        QMap<QString, int> values;
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
            const qsizetype colon = line.indexOf(u':');
            values[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed().toInt();
        }
        return QRect(values[u"Absolute upper-left X"_s], values[u"Absolute upper-left Y"_s], values[u"Width"_s],
                     values[u"Height"_s]);
    }

    static bool shown(const QString& name)
    {
        return QProcess::execute(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, name}) == 0;
    }

    // Lets the program take in what it was sent.
    static void pause(int ms = 700) { QThread::msleep(ms); }

    static void clickAt(QPoint at, int clicks = 1)
    {
        xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"--repeat"_s,
                 QString::number(clicks), u"--delay"_s, u"120"_s, u"1"_s});
        pause();
    }

    static void keys(const QString& keys)
    {
        xdotool(QStringList{u"key"_s, u"--delay"_s, u"200"_s} + keys.split(u' '));
        pause();
    }

    // The program started on `arguments` under openbox, as a user who ran this version before
    // and whose update check ran today (no questions at start); its window, titled `title`,
    // once the window manager has maximised it; `client` its client area on the screen.
    void StartProgram(const QStringList& arguments, const QString& title, QString& window, QRect& client)
    {
        const QString ini = singleton::CMerovastIni::Singleton().GetPath();
        ASSERT_TRUE(platform::profile::writeString(ini, u"main"_s, u"ProdVersion"_s,
                                                   QStringLiteral(MEROVAST_PROGRAM_VERSION)));
        ASSERT_TRUE(platform::profile::writeString(ini, u"main"_s, u"RenewerRunTime"_s,
                                                   QDate::currentDate().toString(u"yyMMdd"_s)));
        m_windowManager.start(u"openbox"_s, {});
        ASSERT_TRUE(m_windowManager.waitForStarted());
        pause(1500);
        m_program.start(QStringLiteral(MEROVAST_PROGRAM), arguments);
        ASSERT_TRUE(m_program.waitForStarted());
        window = xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, title}, 60000)
                     .section(u'\n', 0, 0);
        ASSERT_FALSE(window.isEmpty());
        // Maximised by the window manager: the frame takes the screen's width.
        for (int i = 0; i < 50 && client.width() < 1200; ++i, pause(200))
            client = geometry(window);
        ASSERT_GE(client.width(), 1200);
        pause(1500);
    }

    // Closes the program's window; `discard` answers No to the question whether to save.
    void CloseProgram(const QString& window, bool discard = false)
    {
        xdotool({u"windowactivate"_s, u"--sync"_s, window});
        keys(u"alt+F4"_s);
        if (discard && !m_program.waitForFinished(1500))
            keys(u"n"_s);
        // Waiting on a process that has already ended fails.
        if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(30000))
            ADD_FAILURE() << "the program did not close";
    }

    // Ctrl+S on a project never saved: the name typed into the Save As dialog, and the file there.
    void SaveNewProjectAs(const QString& path)
    {
        keys(u"ctrl+s"_s);
        const QString saveAs = xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"另存为"_s}, 30000)
                                   .section(u'\n', 0, 0);
        ASSERT_FALSE(saveAs.isEmpty());
        pause(1000);
        xdotool({u"type"_s, u"--delay"_s, u"40"_s, path});
        keys(u"Return"_s);
        for (int i = 0; i < 50 && !QFileInfo::exists(path); ++i)
            pause(200);
        ASSERT_TRUE(QFileInfo::exists(path)) << "the new project was not saved";
    }

    // Ctrl+S on a project with a file: the file written anew.
    void SaveByCtrlS(const QString& path)
    {
        const QDateTime saved = QFileInfo(path).lastModified();
        keys(u"ctrl+s"_s);
        for (int i = 0; i < 50 && QFileInfo(path).lastModified() == saved; ++i)
            pause(200);
        EXPECT_NE(QFileInfo(path).lastModified(), saved) << "Ctrl+S saved nothing";
    }

    // Where the first item's 名称, 工程量计算公式 and 个数计算公式 cells are on the screen, found
    // by the colours of the result grid's cells along a line just inside the item's row, where
    // no text reaches: 名称 (white, or highlighted as the focus cell), light green 类型, green
    // 规格, light green 材质, then the two formula cells.
    struct ItemCells {
        QPoint name;
        QPoint formula;
        QPoint count;
    };
    static ItemCells FirstItemCells(const QRect& client)
    {
        const QImage shot = screen(client);
        const QColor lightGreen(0xC0, 0xFF, 0xC0);
        const QColor green(0x40, 0xFF, 0xC0);
        const int left = shot.width() / 3;
        int top = -1;
        for (int y = 0; y < shot.height() && top < 0; ++y)
            for (int x = left; x < shot.width() && top < 0; ++x)
                if (shot.pixelColor(x, y) == lightGreen)
                    top = y;
        EXPECT_GE(top, 0) << "no item row on the screen";
        if (top < 0)
            return {};
        struct Run {
            int from;
            int to;
            QColor colour;
        };
        std::vector<Run> runs;
        const int line = top + 1;
        for (int x = left; x < shot.width(); ++x) {
            const QColor colour = shot.pixelColor(x, line);
            if (!runs.empty() && runs.back().colour == colour && runs.back().to == x - 1)
                runs.back().to = x;
            else
                runs.push_back({x, x, colour});
        }
        // Cells only, the lines between them drop out.
        std::erase_if(runs, [](const Run& run) { return run.to - run.from < 10; });
        std::size_t type = 1;
        while (type + 4 < runs.size() && !(runs[type].colour == lightGreen && runs[type + 1].colour == green))
            ++type;
        EXPECT_LT(type + 4, runs.size()) << "the item row's cells were not found";
        if (type + 4 >= runs.size())
            return {};
        // Down the 类型 cell's left margin to the line under the row.
        int bottom = top;
        while (bottom + 1 < shot.height() && shot.pixelColor(runs[type].from + 1, bottom + 1) == lightGreen)
            ++bottom;
        const int middle = (top + bottom) / 2;
        auto centre = [&](const Run& run) { return client.topLeft() + QPoint((run.from + run.to) / 2, middle); };
        return {centre(runs[type - 1]), centre(runs[type + 3]), centre(runs[type + 4])};
    }

    // The components under the root of the project held in process, in tree order.
    std::vector<std::uint32_t> ComponentIds() const
    {
        std::vector<misc::TreeNode> nodes;
        doc().GetTreeNodes(1, 0, nodes);
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 1; i < nodes.size(); ++i)
            ids.push_back(nodes[i].id);
        return ids;
    }

    // The program on a project of two components made here, the first one selected by the
    // keyboard in the tree; `emptyTree` an empty spot of the tree; where its item's cells are.
    void OpenTwoComponents(const QString& path, QString& window, QRect& client, QPoint& emptyTree, ItemCells& cells)
    {
        ASSERT_NO_FATAL_FAILURE(MakeTwoComponentProject(path));
        Stop();
        ASSERT_NO_FATAL_FAILURE(StartProgram({path}, QFileInfo(path).fileName(), window, client));
        emptyTree = QPoint(client.x() + client.width() / 8, client.y() + client.height() * 45 / 100);
        clickAt(emptyTree);
        keys(u"Down"_s);
        cells = FirstItemCells(client);
        ASSERT_FALSE(cells.formula.isNull());
    }

    // On a project of two components: a click on the first one's formula cell, then 5, Tab, 7,
    // Tab; `then` goes on from there. After Ctrl+S and closing, the project read back holds
    // formula 5 and count 7 in the first component and its own formula 1 and count 2 in the
    // second.
    void EditTheFirstFormulaAndCount(const std::function<void(const ItemCells&, QPoint emptyTree)>& then)
    {
        const QString path = m_dir + u"/两构件.kqd"_s;
        QString window;
        QRect client;
        QPoint emptyTree;
        ItemCells cells;
        ASSERT_NO_FATAL_FAILURE(OpenTwoComponents(path, window, client, emptyTree, cells));
        clickAt(cells.formula);
        keys(u"5 Tab 7 Tab"_s);
        then(cells, emptyTree);
        SaveByCtrlS(path);
        CloseProgram(window);

        ASSERT_NO_FATAL_FAILURE(Start({path}));
        const std::vector<std::uint32_t> components = ComponentIds();
        ASSERT_EQ(components.size(), 2u);
        EXPECT_EQ(FormulaAndCountOf(components[0]), (QStringList{u"5"_s, u"7"_s}));
        EXPECT_EQ(FormulaAndCountOf(components[1]), (QStringList{u"1"_s, u"2"_s}));
    }

    // What the screen shows in `area`.
    static QImage screen(const QRect& area)
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QProcess m_windowManager;
    QProcess m_program;
};

} // namespace

TEST_F(RealProgramXcb, AClickBelowTheTreeItemsThenF3F2AndF4PutTheNewNodesBesideTheComponent)
{
    // A project with a folder holding a component with one item, the component filed as a
    // favourite; where the favourites dialog shows it, relative to the dialog.
    const QString path = m_dir + u"/真机.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(path));
    QStringList componentRows;
    doc().GetModel()->GetAllResult(componentRows);
    ASSERT_FALSE(componentRows.isEmpty());
    ASSERT_NO_FATAL_FAILURE(fileAsFavourite());
    QPoint favouriteInDialog;
    {
        ProgramDialogs dialogs;
        dialogs.Then<CDlgFavorite>([&](CDlgFavorite& d) {
            d.Tabs()->setCurrentIndex(CEleFavorite::userStore);
            d.show();
            settle();
            const QList<QTreeWidgetItem*> found = d.UserTree()->findItems(u"新构件"_s, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            d.UserTree()->expandAll();
            d.UserTree()->scrollToItem(found[0]);
            settle();
            favouriteInDialog = d.UserTree()->viewport()->mapTo(&d, d.UserTree()->visualItemRect(found[0]).center());
            static_cast<QDialog&>(d).reject(); // closing remembers the user tab for the next opening
        });
        ASSERT_TRUE(frame()->RunCommand(cmd::ID_ELEMENT_FAVORITES));
        ASSERT_TRUE(dialogs.AllAnswered());
    }
    Stop();
    QString window;
    QRect client;
    ASSERT_NO_FATAL_FAILURE(StartProgram({path}, u"真机.kqd"_s, window, client));

    // The tree fills the upper left of the client area; its few items sit at its top, so the
    // middle of its left half is empty space.
    const QPoint emptyTree(client.x() + client.width() / 8, client.y() + client.height() * 45 / 100);
    clickAt(emptyTree);
    keys(u"Down Down"_s); // from the root over the folder to the component
    clickAt(emptyTree);
    keys(u"F3"_s);
    clickAt(emptyTree);
    keys(u"F2"_s);
    keys(u"Up"_s); // the component F3 made
    clickAt(emptyTree);
    keys(u"F4"_s);
    const QString dialog = xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"构件收藏夹"_s}, 30000)
                               .section(u'\n', 0, 0);
    ASSERT_FALSE(dialog.isEmpty());
    pause(1000);
    clickAt(geometry(dialog).topLeft() + favouriteInDialog, 2);
    for (int i = 0; i < 25 && shown(u"构件收藏夹"_s); ++i)
        pause(200);
    ASSERT_FALSE(shown(u"构件收藏夹"_s)) << "the double-click took no favourite";

    SaveByCtrlS(path);
    CloseProgram(window);

    ASSERT_NO_FATAL_FAILURE(Start({path}));
    const QStringList expected{u"工程目录"_s,          u"  新构件夹*1"_s,   u"    新构件*1"_s,
                               u"    新构件*1"_s,      u"    新构件夹*1"_s, u"    新构件*1"_s};
    EXPECT_EQ(treeTexts(), expected);
    EXPECT_EQ(modelTree(), expected);
    // The first component kept its one item, with nothing nested below it.
    std::vector<misc::TreeNode> nodes;
    doc().GetTreeNodes(1, 0, nodes);
    ASSERT_EQ(nodes.size(), 6u);
    frame()->GetTreeView()->SelectNode(nodes[2].id);
    settle();
    QStringList rows;
    doc().GetModel()->GetAllResult(rows);
    EXPECT_EQ(rows, componentRows);
}

TEST_F(RealProgramXcb, OnANewProjectF3ThenF2MakeAComponentAndAFolderUnderTheRoot)
{
    Stop();
    const QString path = m_dir + u"/new.kqd"_s;
    QString window;
    QRect client;
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, u"工程量计算"_s, window, client));
    // F3 leaves the focus in the new component's result grid; F2 is still the window's key.
    keys(u"F3 F2"_s);
    ASSERT_NO_FATAL_FAILURE(SaveNewProjectAs(path));
    CloseProgram(window);

    ASSERT_NO_FATAL_FAILURE(Start({path}));
    EXPECT_EQ(modelTree(), (QStringList{u"工程目录"_s, u"  新构件*1"_s, u"  新构件夹*1"_s}));
}

TEST_F(RealProgramXcb, AtTheWindowManagersSizeTheTreeTakesTheGoldenShareAndItemNumbersShowWhole)
{
    const QFont gridFont = *frame()->GetResultView()->GetGrid()->GetGridFont();
    const QPalette treeColours = frame()->GetTreeView()->palette();
    Stop();
    // A user who never changed the result grid's column widths.
    ASSERT_TRUE(platform::profile::deleteSection(panes::SettingsFilePath(), u"CStlStructGridCtrl"_s));
    QString window;
    QRect client;
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, u"工程量计算"_s, window, client));
    keys(u"F3"_s);
    const int items = 12;
    keys(QStringList(items, u"F5"_s).join(u' '));
    const QImage shot = screen(client);
    CloseProgram(window, true);

    // The tree's blank rows (the selected one highlighted) between the lines of its frame, down
    // the middle of the left column from a point below its few items.
    const int treeX = client.width() / 6;
    auto inTree = [&](int y) {
        const QColor pixel = shot.pixelColor(treeX, y);
        return pixel == treeColours.color(QPalette::Base) || pixel == treeColours.color(QPalette::Highlight);
    };
    const int inside = client.height() * 3 / 10;
    ASSERT_TRUE(inTree(inside));
    int treeTop = inside;
    while (treeTop > 0 && inTree(treeTop - 1))
        --treeTop;
    int treeBottom = inside;
    while (treeBottom + 1 < shot.height() && inTree(treeBottom + 1))
        ++treeBottom;
    const int tree = treeBottom - treeTop + 1;
    EXPECT_NEAR(double(tree) / client.height(), 0.618, 0.618 * 0.02) << tree << " of " << client.height();

    // The item rows: where the light green of the grid's read-only cells shows.
    const QColor lightGreen(0xC0, 0xFF, 0xC0);
    auto firstGreen = [&](int y) {
        for (int x = client.width() / 3; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == lightGreen)
                return x;
        return -1;
    };
    std::vector<std::pair<int, int>> rows; // first and last line of each
    for (int y = 0; y < shot.height(); ++y) {
        if (firstGreen(y) < 0)
            continue;
        if (!rows.empty() && rows.back().second == y - 1)
            rows.back().second = y;
        else
            rows.emplace_back(y, y);
    }
    ASSERT_EQ(int(rows.size()), items);
    // The first item's index cell: left of the white name cell, back to the white line of its
    // own left edge.
    const int middle = (rows[0].first + rows[0].second) / 2;
    int nameLeft = firstGreen(middle) - 1;
    while (shot.pixelColor(nameLeft, middle) != Qt::white)
        --nameLeft;
    while (shot.pixelColor(nameLeft - 1, middle) == Qt::white)
        --nameLeft;
    int indexLeft = nameLeft - 1;
    while (shot.pixelColor(indexLeft, middle) != Qt::white)
        --indexLeft;
    ASSERT_GT(nameLeft - indexLeft, 20);

    // Each number as the grid's font draws it with room to spare, against the cell's.
    const QRgb back = shot.pixel(indexLeft + 3, rows[0].first + 2);
    for (int item = 1; item <= items; ++item) {
        const auto [first, last] = rows[size_t(item - 1)];
        QImage drawn(200, last - first + 1, QImage::Format_RGB32);
        drawn.fill(back);
        {
            QPainter painter(&drawn);
            painter.setFont(gridFont);
            painter.setPen(Qt::black);
            painter.drawText(drawn.rect().adjusted(0, 0, -20, 0), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(item));
        }
        const Ink whole = inkIn(drawn, drawn.rect(), back);
        const Ink shown = inkIn(shot, QRect(QPoint(indexLeft + 1, first + 1), QPoint(nameLeft - 1, last - 1)), back);
        EXPECT_EQ(shown.strokes, whole.strokes) << "item " << item;
        EXPECT_NEAR(shown.width, whole.width, 1) << "item " << item;
    }
}

// The project on a disk that fills up between two saves: Ctrl+S tells why it could not save,
// the project file and its backup keep their bytes, nothing is left beside them, and closing
// still asks to save. A real file system, as the program runs in its own process.
TEST_F(RealProgramXcb, CtrlSOnAFullDiskIsToldAndLeavesTheProjectAndItsBackupAsTheyWere)
{
    Stop();
    testsupport::SmallDisk disk(2048);
    if (!disk.mounted())
        GTEST_SKIP() << "needs a small tmpfs, which only a process allowed to mount can make";
    const QString path = disk.path() + u"/full.kqd"_s;
    QString window;
    QRect client;
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, u"工程量计算"_s, window, client));
    keys(u"F3"_s);
    ASSERT_NO_FATAL_FAILURE(SaveNewProjectAs(path));
    // A second save keeps the first under the newest backup's name.
    keys(u"F3 ctrl+s"_s);
    const QString backup = path + u".bak2"_s;
    for (int i = 0; i < 50 && !QFileInfo::exists(backup); ++i)
        pause(200);
    ASSERT_TRUE(QFileInfo::exists(backup));
    const QByteArray project = testsupport::readFile(path);
    const QByteArray kept = testsupport::readFile(backup);

    ASSERT_TRUE(disk.fill());
    xdotool({u"windowactivate"_s, u"--sync"_s, window});
    keys(u"F3 ctrl+s"_s);
    const QString box = xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"^Merovast 提示$"_s}, 30000)
                            .section(u'\n', 0, 0);
    EXPECT_FALSE(box.isEmpty()) << "no message told of the failed save";
    keys(u"Return"_s);
    EXPECT_EQ(testsupport::readFile(path), project);
    EXPECT_EQ(testsupport::readFile(backup), kept);
    EXPECT_EQ(disk.files(), (QStringList{u"full.kqd"_s, u"full.kqd.bak2"_s}));

    // Still modified: closing asks, and No leaves the files as they are.
    xdotool({u"windowactivate"_s, u"--sync"_s, window});
    keys(u"alt+F4"_s);
    EXPECT_FALSE(m_program.waitForFinished(1500)) << "the program closed without asking to save";
    EXPECT_TRUE(shown(u"^Merovast$"_s));
    keys(u"n"_s);
    EXPECT_TRUE(m_program.waitForFinished(30000));
    EXPECT_EQ(testsupport::readFile(path), project);
}


// Tab after a changed formula: the count's editor has the keyboard with its text selected, so 7
// replaces the count, and the next Tab stores it; Ctrl+S saves what the screen shows.
TEST_F(RealProgramXcb, TabAfterAChangedFormulaGivesTheCountEditorTheKeyboard)
{
    EditTheFirstFormulaAndCount([](const ItemCells&, QPoint) {});
}

// After the same edit, the second component selected shows its own count; clicking its count
// and then its name cell changes nothing there.
TEST_F(RealProgramXcb, AfterTabAnotherComponentKeepsItsOwnCount)
{
    EditTheFirstFormulaAndCount([](const ItemCells& cells, QPoint emptyTree) {
        clickAt(emptyTree);
        keys(u"Down"_s);
        clickAt(cells.count);
        clickAt(cells.name);
    });
}
