// The property sheet with its pages, the text and value dialogs, driven without blocking.
#include "UiTestSupport.h"

#include "plotpad/dialogs/ObjDialogs.h"
#include "plotpad/dialogs/PropPages.h"
#include "plotpad/widgets/ColorButton.h"
#include "plotpad/widgets/GraphWidgetUi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <optional>
#include <gtest/gtest.h>

using namespace plotpadtest;

namespace {

// Checks the dialogs for line style, variables, text and numbers, above all when a typed value
// reaches the caller and when it is refused. Some tests build a page or dialog and call accept()
// on it directly, without showing it. The others go through CGraphWidgetUi, whose calls return
// once the dialog has ended; a DialogDriver made before such a call works the dialog in its
// callback and ends it with accept() or reject(). This helper fetches the line page from that
// dialog, and its reference casts throw std::bad_cast if the dialog or page is of another type.
CLinePage& linePage(QDialog& dialog) { return dynamic_cast<CLinePage&>(dynamic_cast<CPropSheet&>(dialog).page()); }

} // namespace

TEST(PropSheet, HasOneTabAndOnlyOkAndCancel)
{
    CVarPage page(QStringLiteral("L"), QStringLiteral("长度"));
    CPropSheet sheet(page);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("属性页"));
    ASSERT_EQ(sheet.findChildren<QTabWidget*>().size(), 1);
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->count(), 1);
    QStringList buttons;
    for (QPushButton* button : sheet.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        buttons << button->text();
    // Sorted so that the order of the buttons does not matter. The sort goes by character code,
    // which puts 取 (53D6) before 确 (786E).
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList {QStringLiteral("取消"), QStringLiteral("确定")}));
}

// Typing and the buttons have different limits: OK takes 1 to 20, while the up button stops at 10.
// A refused width brings a message, and the page keeps the 3 it was made with.
TEST(LinePage, WidthIsCheckedOnOkAndTheSpinStopsAtTen)
{
    const struct {
        const char* typed;
        bool accepted;
        bool message;
    } cases[] = {{"0", false, true}, {"21", false, true}, {"20", true, false}, {"1", true, false},
        {"abc", false, true}, {"", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CLinePage page(3, UI::RGB(1, 2, 3), 1);
        CPropSheet sheet(page);
        // The single answer is for the message a refused width shows; an accepted one uses none.
        ScriptedBoxes boxes({platform::IDOK});
        page.widthEdit()->setText(QString::fromLatin1(c.typed));
        sheet.accept();
        // A dialog's result is Rejected until accept() goes through, so a refusal shows as a
        // result that has not changed.
        EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(!boxes.texts.isEmpty(), c.message);
        EXPECT_EQ(page.m_nWidth, c.accepted ? QString::fromLatin1(c.typed).toUInt() : 3u);
    }

    CLinePage page(8, 0, 0);
    // From 8 the clicks give 9 and 10, and the other three change nothing. Likewise five clicks
    // down from 2 stop at 1.
    for (int i = 0; i < 5; ++i)
        page.spinUp()->click();
    EXPECT_EQ(page.widthEdit()->text(), QStringLiteral("10"));
    page.widthEdit()->setText(QStringLiteral("2"));
    for (int i = 0; i < 5; ++i)
        page.spinDown()->click();
    EXPECT_EQ(page.widthEdit()->text(), QStringLiteral("1"));
}

// The three variables are both what the dialog shows and where it puts its answer. They carry over
// from block to block, so the last one starts with width 12 and red.
TEST(LinePage, ThroughTheDrawingsDialogs)
{
    CGraphWidgetUi ui(nullptr);
    int width = 3, style = 1;
    UI::COLORREF colour = UI::RGB(10, 20, 30);

    {
        // Cancel changes nothing, whatever was typed.
        DialogDriver driver([](QDialog& dialog) {
            linePage(dialog).widthEdit()->setText(QStringLiteral("9"));
            linePage(dialog).styleBox()->setCurrentIndex(0);
            dialog.reject();
        });
        EXPECT_FALSE(ui.EditLineStyle(width, colour, style));
        EXPECT_EQ(width, 3);
        EXPECT_EQ(style, 1);
        EXPECT_EQ(colour, UI::RGB(10, 20, 30));
    }
    {
        UI::COLORREF shownColour = 0;
        // Neither start value is what the page should show, and no list has an index of -5, so the
        // checks fail if the callback never runs.
        int shownStyle = -5;
        DialogDriver driver([&](QDialog& dialog) {
            CLinePage& page = linePage(dialog);
            shownColour = page.colourButton()->GetColor();
            shownStyle = page.styleBox()->currentIndex();
            // 12 is beyond the reach of the up button but within the range that may be typed.
            page.widthEdit()->setText(QStringLiteral("12"));
            page.colourButton()->SetColor(UI::RGB(255, 0, 0));
            page.styleBox()->setCurrentIndex(0);
            dialog.accept();
        });
        EXPECT_TRUE(ui.EditLineStyle(width, colour, style));
        EXPECT_EQ(shownColour, UI::RGB(10, 20, 30));
        EXPECT_EQ(shownStyle, 1);
        EXPECT_EQ(width, 12);
        EXPECT_EQ(colour, UI::RGB(255, 0, 0));
        EXPECT_EQ(style, 0);
    }
    {
        // A style the list lacks stays unless one is picked; "Automatic" is white.
        style = 4;
        DialogDriver driver([&](QDialog& dialog) {
            CLinePage& page = linePage(dialog);
            EXPECT_EQ(page.styleBox()->currentIndex(), -1);
            // CLR_DEFAULT is a marker and not a colour to draw with, so the caller gets white in
            // place of the red from the block before.
            page.colourButton()->SetColor(UI::CLR_DEFAULT);
            dialog.accept();
        });
        EXPECT_TRUE(ui.EditLineStyle(width, colour, style));
        EXPECT_EQ(style, 4);
        EXPECT_EQ(colour, UI::RGB(255, 255, 255));
    }
}

// The first dialog types a new name and is then rejected. The name must still be L when the second
// one opens.
TEST(VarPage, NameAndCommentComeBackOnOkOnly)
{
    CGraphWidgetUi ui(nullptr);
    QString name = QStringLiteral("L"), comment = QStringLiteral("长度");
    {
        DialogDriver driver([](QDialog& dialog) {
            auto& page = dynamic_cast<CVarPage&>(dynamic_cast<CPropSheet&>(dialog).page());
            EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("L"));
            page.nameEdit()->setText(QStringLiteral("B"));
            dialog.reject();
        });
        EXPECT_FALSE(ui.EditVariable(name, comment));
        EXPECT_EQ(name, QStringLiteral("L"));
    }
    DialogDriver driver([](QDialog& dialog) {
        auto& page = dynamic_cast<CVarPage&>(dynamic_cast<CPropSheet&>(dialog).page());
        page.nameEdit()->setText(QStringLiteral("B"));
        page.commentEdit()->setText(QStringLiteral("宽度"));
        dialog.accept();
    });
    EXPECT_TRUE(ui.EditVariable(name, comment));
    EXPECT_EQ(name, QStringLiteral("B"));
    EXPECT_EQ(comment, QStringLiteral("宽度"));
}

// The two dialogs refuse in different ways, the text dialog silently and the value dialog with a
// message. A refusal leaves the old value and the dialog usable, so the same object can accept the
// next entry.
TEST(TextDialogs, EmptyTextAndLettersAreRefused)
{
    {
        CDlgEditText dialog;
        dialog.SetText(QStringLiteral("文本"));
        dialog.edit()->clear();
        dialog.accept(); // no message box: the failing handler would catch one
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_strText, QStringLiteral("文本"));
        dialog.edit()->setText(QStringLiteral("新"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_strText, QStringLiteral("新"));
    }
    {
        CDlgEditVal dialog(1.25);
        EXPECT_EQ(dialog.edit()->text(), QStringLiteral("1.25"));
        ScriptedBoxes boxes({platform::IDOK});
        dialog.edit()->setText(QStringLiteral("12a"));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(dialog.m_dValue, 1.25);
        // Blanks around the number are dropped and an exponent is allowed: -2.5 times 10 is -25.
        dialog.edit()->setText(QStringLiteral(" -2.5e1 "));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_dValue, -25.0);
    }
}

// The entry has to be a plain decimal number as a whole. Group separators, hexadecimal and the
// words for infinity or no number are refused, and so is 1e999, which is beyond the largest double
// of about 1.8e308.
TEST(ObjDialogs, TheValueDialogTakesOnlyAFiniteNumber)
{
    const struct {
        const char16_t* typed;
        // Empty when the entry must be refused.
        std::optional<double> value;
    } cases[] = {
        {u"nan", {}},     {u"NaN", {}},    {u"inf", {}},     {u"-inf", {}},       {u"Infinity", {}},
        {u"1,000", {}},   {u"0x10", {}},   {u"1e999", {}},   {u"", {}},           {u"12a", {}},
        {u"1000", 1000},  {u" 2.5 ", 2.5}, {u"-.5", -0.5},   {u"1e3", 1000},      {u"+7", 7},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        // 1.25 is not among the expected values, so a kept value and a newly taken one cannot be
        // confused.
        CDlgEditVal dialog(1.25);
        ScriptedBoxes boxes({platform::IDOK});
        dialog.edit()->setText(typed);
        dialog.accept();
        if (c.value) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << typed.toStdString();
            // An exact comparison works because the values in the table, such as 2.5 and -0.5,
            // have exact binary forms.
            EXPECT_EQ(dialog.m_dValue, *c.value) << typed.toStdString();
            EXPECT_TRUE(boxes.texts.isEmpty()) << typed.toStdString();
        } else {
            EXPECT_NE(dialog.result(), QDialog::Accepted) << typed.toStdString();
            EXPECT_EQ(dialog.m_dValue, 1.25) << typed.toStdString();
            EXPECT_EQ(boxes.texts, QStringList {QStringLiteral("请输入一个数字。")}) << typed.toStdString();
        }
    }
}
