/*
 * Checks that an editable box keeps typed text exactly, although its list holds lines that begin
 * with that text or differ only in case, and that choosing a line still works. A last test scans
 * the source tree so that makeEditableComboBox stays the only place where a box is made editable.
 */
#include "ComboBoxTestSupport.h"

#include "corestone/UI/controls/EditableComboBox.h"

#include <QDirIterator>
#include <QFile>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The lines are chosen to collide: "m2" begins two others, and "kg" matches the start of "KG/m"
// but for case.
const QStringList kUnits {u"kg"_s, u"KG/m"_s, u"m2"_s, u"m2/m2"_s, u"m2/m"_s, u"m"_s};

// The typed text stays what it is through Return and through leaving the box, whatever lines
// begin with it or equal it but for case; nothing joins the list.
TEST(EditableComboBox, KeepsExactlyTheTypedText)
{
    for (const std::string typed : {"m", "m2/m", "M2", "kg/M", "k"}) {
        SCOPED_TRACE(typed);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QComboBox* box = UI::makeEditableComboBox(kUnits, &window);
        auto* next = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(next);

        combotest::typeOver(box, QString::fromStdString(typed));
        EXPECT_EQ(box->currentText().toStdString(), typed);
        // By default Return makes a QComboBox add the typed text to its list, which the count
        // below would reveal.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->currentText().toStdString(), typed);
        next->setFocus();
        EXPECT_EQ(box->currentText().toStdString(), typed);
        EXPECT_EQ(box->count(), kUnits.size());
    }
}

TEST(EditableComboBox, AChosenLineFillsTheBox)
{
    QWidget window;
    QComboBox* box = UI::makeEditableComboBox(kUnits, &window);
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->currentText().toStdString(), "kg");
    combotest::typeOver(box, u"m2"_s);
    // The typed "m2" also begins "m2/m2", which stands before "m2/m"; the chosen line at index 4
    // has to win.
    combotest::chooseLine(box, u"m2/m"_s);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->currentIndex(), 4);
    EXPECT_EQ(box->currentText().toStdString(), "m2/m");
}

// A box made elsewhere would bring back completion; only the maker above sets a box editable.
TEST(EditableComboBox, NoOtherSourceMakesAnEditableBox)
{
    const QString source = qEnvironmentVariable("MEROVAST_SOURCE_DIR");
    ASSERT_FALSE(source.isEmpty());
    QStringList makers;
    QDirIterator files(source, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The extra one skips the slash after the source folder.
        const QString relative = path.mid(source.size() + 1);
        // Build output, hidden folders and tests are left out; this very test contains the text
        // searched for.
        if (relative.startsWith(u"build"_s) || relative.startsWith(u'.') || relative.contains(u"/tests/"_s))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("setEditable(true)"))
            makers << relative;
    }
    // Expecting the one maker, and not an empty list, also proves that the scan read the right
    // tree.
    EXPECT_EQ(makers, QStringList {u"corestone/UI/controls/EditableComboBox.cpp"_s});
}

} // namespace
