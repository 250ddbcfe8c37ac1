// The file commands (open, new, save with the question and dialogs) and the clipboard.
#include "PlotpadTestSupport.h"

#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using namespace plotpadtest;

namespace {

// Drives the drawing document through its file commands, clipboard and background picture, and
// checks what each step does to the objects, the path and the modified flag. A fake user interface
// answers the file dialogs: a dialog uses up a name put in ui.files, an empty list acts as Cancel,
// and ui.fileChoices records what was asked for. The question about unsaved changes is answered by
// a MessageBoxRecorder, which has to be alive when the command asks. Saved files are compared with
// documentBytes(), the bytes the document would write at that moment.
struct DocFixture : ::testing::Test {
    void SetUp() override
    {
        dir = testsupport::makeTempDir();
        doc.SetUi(&ui);
        // The paste offset is static, so it outlives the document; a test that pasted would
        // otherwise shift the positions the next one expects.
        CGraphDoc::setPasteOffset(0);
    }
    QString path(const char* name) const { return dir + u'/' + QString::fromUtf8(name); }
    QString dir;
    // Declared ahead of doc, so that it is destroyed after the document that was given its
    // address.
    FakeGraphUi ui;
    CGraphDoc doc;
};

} // namespace

// One of the two objects is selected when the file is written. The reader must end up with both of
// them, and with neither selected.
TEST_F(DocFixture, SaveWritesTheFileAndOpenReadsItSelectionDeselected)
{
    CShowObj* line = doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 20), QPoint(110, 20)));
    doc.AddObject(std::make_unique<CRectObj>(QPoint(1, 2), QPoint(3, 4)));
    doc.Select(line, false);
    ui.files = {path("a.pld")};
    // SaveIfModified asks no yes-or-no question. The document has no path yet, so it goes to the
    // save dialog and takes the name from ui.files.
    ASSERT_TRUE(doc.SaveIfModified());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path("a.pld"));
    ASSERT_EQ(ui.fileChoices.size(), 1);
    EXPECT_FALSE(ui.fileChoices[0].open);
    EXPECT_EQ(ui.fileChoices[0].filter, u"松岚图形文件(*.pld)|*.pld||");
    EXPECT_EQ(testsupport::readFile(path("a.pld")), documentBytes(doc));

    // No user interface is set here: opening a given path while nothing is modified needs neither
    // a dialog nor the question.
    CGraphDoc other;
    ASSERT_TRUE(other.Open(path("a.pld")));
    EXPECT_EQ(other.GetPathName(), path("a.pld"));
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(other.store().m_selected.GetSize(), 0); // the file kept it selected; Open deselects
    EXPECT_EQ(other.store().m_unselected.GetSize(), 2);
}

// A file that breaks off, or that has another version, must cost the user nothing: Open returns
// false with the reason, and the drawing stays as it was. A missing file is treated differently,
// as the next test shows.
TEST_F(DocFixture, DamagedFileLeavesDrawingPathAndFlagAndSaysWhere)
{
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    ui.files = {path("kept.pld")};
    ASSERT_TRUE(doc.SaveIfModified());
    // This object comes after the save, so the drawing differs from kept.pld and Open has to put
    // its question.
    doc.AddObject(std::make_unique<CLineObj>(QPoint(2, 2), QPoint(8, 8)));
    const QByteArray before = documentBytes(doc);
    // The archive breaks off inside its first object. The head of the string takes 4 bytes and the
    // text "2.0" 6, the two numbers after it 2 each, the start of the class record 6 and the class
    // name 8: 4 + 6 + 2 + 2 + 6 + 8 = 28. The data of the line would begin there, which is the
    // place the error names.
    ASSERT_TRUE(testsupport::writeFile(path("bad.pld"), fromHex("FFFEFF03 32002E003000 0000 0100 FFFF 0100 0800") + "CLineObj"));
    testsupport::MessageBoxRecorder boxes(platform::IDNO);
    QString error;
    EXPECT_FALSE(doc.Open(path("bad.pld"), &error));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("文件中的图形已经改变，想保存文件吗？")});
    EXPECT_TRUE(error.contains(u"at byte 28")) << error.toStdString();
    EXPECT_EQ(documentBytes(doc), before);
    EXPECT_EQ(doc.GetPathName(), path("kept.pld"));
    // Answering No does not clear the flag by itself. The open failed, so the second line is still
    // unsaved.
    EXPECT_TRUE(doc.IsModified());

    // The same string head with the text "3.0". The document is still modified, so the question
    // comes again and the recorder answers No once more.
    ASSERT_TRUE(testsupport::writeFile(path("v3.pld"), fromHex("FFFEFF03 33002E003000 0000 0000 0000")));
    EXPECT_FALSE(doc.Open(path("v3.pld"), &error));
    EXPECT_TRUE(error.contains(u"3.0")) << error.toStdString();
    EXPECT_EQ(documentBytes(doc), before);
}

// Open returns false and fills the error, yet the old drawing is gone and the path is the one
// asked for.
TEST_F(DocFixture, MissingFileGivesAnEmptyDrawingUnderThatName)
{
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    // With the flag clear Open has nothing to ask; no recorder is in place here to answer.
    doc.SetModifiedFlag(false);
    QString error;
    EXPECT_FALSE(doc.Open(path("missing.pld"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.store().m_unselected.GetSize(), 0);
    EXPECT_EQ(doc.GetPathName(), path("missing.pld"));
}

// The answer and the outcome of the save together decide whether New goes on: Cancel stops it, and
// Yes lets it continue only once the drawing has really been saved.
TEST_F(DocFixture, QuestionAnswersAndCancelledDialogs)
{
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    {
        // Cancel stops New.
        testsupport::MessageBoxRecorder boxes(platform::IDCANCEL);
        EXPECT_FALSE(doc.New());
        EXPECT_EQ(doc.store().m_unselected.GetSize(), 1);
        EXPECT_TRUE(doc.IsModified());
    }
    {
        // Yes, then a cancelled save dialog: still modified, New stopped.
        testsupport::MessageBoxRecorder boxes(platform::IDYES);
        EXPECT_FALSE(doc.New());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.store().m_unselected.GetSize(), 1);
        // Yes with a file: saved, then emptied.
        ui.files = {path("new.pld")};
        EXPECT_TRUE(doc.New());
        EXPECT_TRUE(QFile::exists(path("new.pld")));
        EXPECT_EQ(doc.store().m_unselected.GetSize(), 0);
        // New drops the path too, so the next save has to ask for a name. The cancelled save-as
        // further down depends on that.
        EXPECT_EQ(doc.GetPathName(), QString());
        EXPECT_FALSE(doc.IsModified());
    }
    // A cancelled save-as keeps the flag.
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    EXPECT_FALSE(doc.SaveIfModified());
    EXPECT_TRUE(doc.IsModified());
    // A cancelled open dialog changes nothing.
    testsupport::MessageBoxRecorder boxes(platform::IDNO);
    // An empty path makes Open show its dialog. ui.files was used up by new.pld, so the dialog
    // counts as cancelled, and the No given to the question must not have touched the drawing or
    // the flag either.
    EXPECT_FALSE(doc.Open(QString()));
    EXPECT_TRUE(ui.fileChoices.last().open);
    EXPECT_EQ(ui.fileChoices.last().initialName, u"*.pld");
    EXPECT_EQ(doc.store().m_unselected.GetSize(), 1);
    EXPECT_TRUE(doc.IsModified());
}

// A failed save is told by a std::overflow_error whose what() holds ANSI text, so the text is
// converted before it is compared. Three documents share one user interface, but each has its own
// path and flag.
TEST_F(DocFixture, FailedSaveThrowsTheAnsiTextAndKeepsFilePathAndFlag)
{
    ui.files = {path("keep.pld")};
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    ASSERT_TRUE(doc.SaveIfModified());
    const QByteArray kept = testsupport::readFile(path("keep.pld"));
    doc.AddObject(std::make_unique<CLineObj>(QPoint(2, 2), QPoint(8, 8)));
    // A path in a folder that does not exist cannot be created.
    CGraphDoc other;
    other.SetUi(&ui);
    other.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    const QString bad = path("no/such/folder/x.pld");
    ui.files = {bad};
    try {
        other.SaveIfModified();
        FAIL() << "no exception";
    } catch (const std::overflow_error& e) {
        const QString text = platform::fromAnsi(QByteArray(e.what()));
        // Compared only up to the error number, so the test does not depend on which number the
        // missing folder gives.
        EXPECT_TRUE(text.startsWith(QStringLiteral("打开 ") + bad + QStringLiteral(" 出错(CFileException错误号= "))) << text.toStdString();
    }
    EXPECT_TRUE(other.IsModified());
    EXPECT_EQ(other.GetPathName(), QString());
    // A drawing saved under a name taken by a folder: refused, file path and flag kept.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("taken.pld")));
    CGraphDoc third;
    third.SetUi(&ui);
    ui.files = {path("taken.pld")};
    third.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    EXPECT_THROW(third.SaveIfModified(), std::overflow_error);
    EXPECT_TRUE(QFileInfo(path("taken.pld")).isDir());
    EXPECT_TRUE(third.IsModified());
    EXPECT_EQ(third.GetPathName(), QString());
    // The first document was changed after its save but not saved again: its file has the old
    // bytes, and its flag is still set.
    EXPECT_EQ(testsupport::readFile(path("keep.pld")), kept);
    EXPECT_TRUE(doc.IsModified());
}

// A drawing saved over the earlier one on a disk with no room, then on one mounted read-only:
// the text the editor shows gives the reason, and file, path and flag stay.
TEST_F(DocFixture, AFullOrReadOnlyDiskIsToldWithItsReasonAndKeepsTheEarlierFile)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString file = disk.path() + QStringLiteral("/图.pld");
    // Used up by the first save. In the loop the document already has this path, so its saves show
    // no dialog.
    ui.files = {file};
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    ASSERT_TRUE(doc.SaveIfModified());
    const QByteArray before = testsupport::readFile(file);

    // Each round adds another line, so the bytes to be written differ from those on the disk,
    // which hold the first line alone throughout.
    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(refused.what());
        // The expected wording is built from the refusal's own reason and cause, so one comparison
        // serves for each kind of refusal.
        const QString reason = refused.reason();
        const int cause = refused.fileExceptionCause();
        doc.AddObject(std::make_unique<CLineObj>(QPoint(2, 2), QPoint(8, 8)));
        try {
            doc.SaveIfModified();
            ADD_FAILURE() << "no exception";
        } catch (const std::overflow_error& e) {
            EXPECT_EQ(platform::fromAnsi(QByteArray(e.what())),
                      QStringLiteral("打开 %1 出错(CFileException错误号= %2)：%3。").arg(file).arg(cause).arg(reason));
        }
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), file);
        EXPECT_EQ(testsupport::readFile(file), before);
        // Nothing else may lie beside the drawing, such as a temporary or half-written file left
        // by the failed save.
        EXPECT_EQ(disk.files(), QStringList {QStringLiteral("图.pld")});
    }
}

// A drawing its owner made read-only is not replaced: the editor's text gives the reason, and
// file, path and flag stay. Run as an ordinary user, whom the permissions bind.
TEST_F(DocFixture, AReadOnlyDrawingIsToldAndKept)
{
    // The steps report through check instead of the gtest macros; what fails comes back in
    // run.failures and is turned into a test failure at the end.
    const auto run = testsupport::runAsOrdinaryUser([&](const QString& folder, testsupport::ChildChecks& check) {
        const QString file = folder + QStringLiteral("/图.pld");
        ui.files = {file};
        doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
        check.expect(doc.SaveIfModified(), QStringLiteral("no drawing"));
        const QByteArray before = testsupport::readFile(file);
        // Mode 0444 takes the right to write from everyone. The folder itself stays writable, so
        // renaming a new file over the old one would still succeed; the save has to heed the mode
        // of the file.
        check.expect(::chmod(QFile::encodeName(file).constData(), 0444) == 0, QStringLiteral("not read-only"));
        const QStringList entries = testsupport::folderFiles(folder);
        doc.AddObject(std::make_unique<CLineObj>(QPoint(2, 2), QPoint(8, 8)));
        // Stays empty when the save throws nothing, and the comparison below then fails.
        QString told;
        try {
            doc.SaveIfModified();
        } catch (const std::overflow_error& e) {
            told = platform::fromAnsi(QByteArray(e.what()));
        }
        check.expectEqual({told}, {QStringLiteral("打开 %1 出错(CFileException错误号= %2)：没有写入权限。")
                                       .arg(file).arg(platform::CFileException::accessDenied)},
                          QStringLiteral("told"));
        check.expect(doc.IsModified(), QStringLiteral("no longer modified"));
        check.expect(doc.GetPathName() == file, QStringLiteral("the path changed"));
        check.expectEqual(testsupport::readFile(file), before, QStringLiteral("the drawing"));
        check.expectEqual(testsupport::folderFiles(folder), entries, QStringLiteral("the folder"));
    });
    // If the steps could not be run as an ordinary user, nothing was checked, so the test counts
    // as skipped and not as passed.
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

// One copy is pasted three times. Each paste moves its objects 10 pixels further right and down
// than the one before, and leaves just the new objects selected.
TEST_F(DocFixture, CopyPasteOffsetsAndOrder)
{
    CShowObj* a = doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 10), QPoint(50, 10)));
    CShowObj* b = doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 20), QPoint(50, 20)));
    doc.Select(a, false);
    // true keeps a selected beside b; the count of two objects in the copied bytes depends on it.
    doc.Select(b, true);
    ASSERT_TRUE(doc.Copy());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The format name is written out in full, so that a change to clipboardMimeType() is noticed
    // here.
    ASSERT_TRUE(data->hasFormat(QStringLiteral("application/x-vorlin-50B41407-8570-424b-AD3A-9CAFF67C8CAE")));
    EXPECT_EQ(data->data(CGraphDoc::clipboardMimeType()), CGraphDoc::objectsToBytes(doc.store().m_selected));
    // The bytes begin with the number of objects, two bytes with the low one first: 0200 is 2.
    EXPECT_EQ(data->data(CGraphDoc::clipboardMimeType()).left(2), fromHex("0200"));

    for (int offset : {10, 20, 30}) {
        ASSERT_TRUE(doc.Paste());
        ASSERT_EQ(doc.store().m_selected.GetSize(), 2);
        // Pasted in reverse order: the copy of b comes first.
        EXPECT_EQ(doc.store().m_selected.GetAt(0)->GetHandle(1), QPoint(10 + offset, 20 + offset));
        // In the first round b's handle moves from (10, 20) to (20, 30) and a's from (10, 10) to
        // (20, 20); in the third they are at (40, 50) and (40, 40).
        EXPECT_EQ(doc.store().m_selected.GetAt(1)->GetHandle(1), QPoint(10 + offset, 10 + offset));
    }
    // A paste deselects what was selected before it: the 2 originals and the 4 copies of the first
    // two rounds make 6, while the last 2 are still selected.
    EXPECT_EQ(doc.store().m_unselected.GetSize(), 6);
}

// The first paste after Cut has offset 0, where the first after Copy has 10: the original is gone,
// so the pasted object covers nothing.
TEST_F(DocFixture, CutThenPasteLandsInPlaceSelected)
{
    CShowObj* a = doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 10), QPoint(50, 10)));
    doc.AddObject(std::make_unique<CLineObj>(QPoint(0, 90), QPoint(50, 90)));
    doc.Select(a, false);
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(doc.Cut());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.store().m_selected.GetSize(), 0);
    ASSERT_TRUE(doc.Paste());
    ASSERT_EQ(doc.store().m_selected.GetSize(), 1);
    EXPECT_EQ(doc.store().m_selected.GetAt(0)->GetHandle(1), QPoint(10, 10));
    EXPECT_EQ(doc.store().m_unselected.GetSize(), 1);
}

TEST_F(DocFixture, PasteOfForeignOrDamagedDataPastesNothingButCountsAsModified)
{
    doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 10), QPoint(50, 10)));
    doc.SetModifiedFlag(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_FALSE(doc.Paste());
    EXPECT_TRUE(doc.IsModified());
    auto* damaged = new QMimeData;
    // A count of one object and its class record, 2 + 6 + 8 bytes, and then no data for the line.
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    damaged->setData(CGraphDoc::clipboardMimeType(), fromHex("0100 FFFF 0100 0800") + "CLineObj");
    QGuiApplication::clipboard()->setMimeData(damaged);
    EXPECT_FALSE(doc.Paste());
    // The object that could not be read to its end is not kept; the line from before is the only
    // one.
    EXPECT_EQ(doc.store().m_unselected.GetSize(), 1);
    EXPECT_EQ(doc.store().m_selected.GetSize(), 0);
}

// The layer named in pasted data has no effect: the object comes to lie on the default layer of
// the document that receives it.
TEST_F(DocFixture, PastedObjectsStayOnTheDefaultLayer)
{
    auto* data = new QMimeData;
    // One line naming the layer "B".
    CShowObjCps list;
    list.Add(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 1)));
    QByteArray bytes = CGraphDoc::objectsToBytes(list);
    // The first empty string in the bytes is the layer name. Its 4 bytes FFFEFF00, a head with
    // length 0, give way to a head with length 1 and one UTF-16 unit, 4200 with the low byte
    // first, which is "B".
    bytes.replace(bytes.indexOf(fromHex("FFFEFF00")), 4, fromHex("FFFEFF01 4200"));
    data->setData(CGraphDoc::clipboardMimeType(), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(doc.Paste());
    const auto& impl = static_cast<CShowObjImpl&>(doc.store().m_selected.GetAt(0)->impl());
    EXPECT_EQ(impl.layer(), doc.layers().defaultLayer());
}

TEST_F(DocFixture, ChooseBackground)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(image.save(path("pic.bmp"), "BMP"));
    // The same picture data as pic.bmp, so whatever differs between the two choices below comes
    // from the name alone.
    ASSERT_TRUE(image.save(path("pic.txt"), "BMP"));
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.ChooseBackground()); // cancelled
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ui.fileChoices.last().filter, u"图像 (*.bmp, *.gif, *.jpeg, *.jpg)|*.bmp;*.gif;*.jpeg;*.jpg||");
    ui.files = {path("pic.txt")};
    EXPECT_TRUE(doc.ChooseBackground()); // no image kind in the name: no picture, still modified
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.store().m_picture.HasBitmap());
    ui.files = {path("pic.bmp")};
    EXPECT_TRUE(doc.ChooseBackground());
    ASSERT_TRUE(doc.store().m_picture.HasBitmap());
    EXPECT_EQ(doc.store().m_picture.image().size(), QSize(4, 3));
    EXPECT_EQ(doc.store().m_picture.image().pixel(3, 2), qRgb(1, 2, 3));
}

// A kind that is rendered has no transparency left afterwards: the opaque pixel keeps its red, and
// a transparent one shows the colour given to the constructor.
TEST_F(DocFixture, RenderedPicturesLieOnTheFillColour)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // Qt has no GIF writer; the reader goes by the content.
    ASSERT_TRUE(image.save(path("t.gif"), "PNG"));
    CPictureBitmap picture(UI::RGB(1, 2, 3));
    ASSERT_TRUE(picture.LoadFromFile(path("t.gif")));
    EXPECT_EQ(picture.image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.image().pixel(1, 1), qRgb(1, 2, 3));
    EXPECT_FALSE(picture.LoadFromFile(path("t.gif"))); // only while it has no picture
}

// The name chooses how a file is read. A bitmap kind needs BMP content, a rendered kind takes what
// the content turns out to be, and a name without a known suffix gives no picture. Upper and lower
// case count alike.
TEST_F(DocFixture, TheFirstImageSuffixFoundInTheNameDecidesTheFileKind)
{
    QImage bmp(2, 1, QImage::Format_RGB32);
    bmp.fill(qRgb(9, 8, 7));
    QImage png(2, 1, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    struct Case {
        const char* name;
        const char* content; // "BMP" or "PNG" (read as a rendered kind goes by the content)
        bool picture;
        QRgb pixel;
    };
    const Case cases[] = {
        {"a.bmp", "BMP", true, qRgb(9, 8, 7)},
        {"a.bmp.txt", "BMP", true, qRgb(9, 8, 7)},       // ".BMP" anywhere after the first character
        {"a.BMP.GIF", "PNG", false, 0},                  // a bitmap by name, no bitmap inside
        {"a.jpg.bak", "PNG", true, qRgb(255, 255, 255)}, // rendered over white
        {"a.Jpeg", "PNG", true, qRgb(255, 255, 255)},
        {"a.ico", "PNG", true, qRgb(255, 255, 255)},
        {"a.png", "PNG", false, 0},
        {"a.txt", "BMP", false, 0},
    };
    for (const Case& c : cases) {
        const QString file = path(c.name);
        // The format is passed explicitly, since Qt could not choose the right writer from names
        // such as a.bmp.txt or a.jpg.bak.
        ASSERT_TRUE((QByteArray(c.content) == "BMP" ? bmp : png).save(file, c.content)) << c.name;
        // A new picture for each case, because LoadFromFile refuses one that already holds an
        // image.
        CPictureBitmap picture;
        EXPECT_EQ(picture.LoadFromFile(file), c.picture) << c.name;
        if (c.picture)
            EXPECT_EQ(picture.image().pixel(1, 0), c.pixel) << c.name;
        QFile::remove(file);
    }
}

namespace {

// An object whose record cannot be written, so copying it fails.
class UnwritableObj : public CShowObj {
public:
    // The exception does not leave Cut, which catches the failed copy and returns false.
    void Serialize(platform::CArchive&) override { throw platform::CArchiveException(platform::CArchiveException::genericException); }
    bool HitTest(const QRect&) const override { return true; }
};

} // namespace

// Cut has to copy first and delete only after that has worked. The earlier clipboard text survives
// as well, so the clipboard may be replaced only once the objects have been serialized.
TEST_F(DocFixture, CutDeletesOnlyWhatReachedTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    CShowObj* object = doc.AddObject(std::make_unique<UnwritableObj>());
    doc.Select(object, false);
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.Cut());
    EXPECT_EQ(doc.store().m_selected.GetSize(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
}

// On closing, No gives the changes up and clears the flag, although nothing was written. Yes saves
// through the same dialog as the other commands.
TEST_F(DocFixture, PromptSaveWhenTheEditorCloses)
{
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    {
        testsupport::MessageBoxRecorder boxes(platform::IDNO);
        doc.PromptSave();
        EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_FALSE(doc.IsModified());
    }
    doc.AddObject(std::make_unique<CLineObj>(QPoint(2, 2), QPoint(8, 8)));
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    ui.files = {path("closing.pld")};
    doc.PromptSave();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(testsupport::readFile(path("closing.pld")), documentBytes(doc));
    doc.PromptSave(); // nothing changed since: no question
    EXPECT_EQ(boxes.texts().size(), 1);
}
