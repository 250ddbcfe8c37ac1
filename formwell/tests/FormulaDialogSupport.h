#pragma once

#include "formwell/model/FormulaMng.h"
#include "formwell/tests/FormwellTestSupport.h"
#include "formwell/model/MerovastSysDir.h"
#include "formwell/model/vlSingleton.h"
#include "formwell/widgets/DlgFormula.h"
#include "formwell/widgets/ParamGrid.h"

#include "corestone/tests/ModalTestSupport.h"
#include "include/IChangeFormu.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace formwelltest {

// What the dialog told registry slot 6.
class RecordingChangeFormu : public IChangeFormu {
public:
    void ChangeFormuToDirect(int itemRow, int subRow) override
    {
        calls << QStringLiteral("direct %1 %2").arg(itemRow).arg(subRow);
    }
    void ChangeFormuToParam(int itemRow, int subRow, quintptr group, quintptr formula,
                            const std::map<QString, QString>& values) override
    {
        QString text = QStringLiteral("param %1 %2").arg(itemRow).arg(subRow);
        for (const auto& [name, value] : values)
            text += u' ' + name + u'=' + value;
        calls << text;
        lastGroup = group;
        lastFormula = formula;
    }
    QStringList calls;
    quintptr lastGroup = 0;
    quintptr lastFormula = 0;
};

// The rows of a parameter grid as "name=value".
inline QStringList gridRows(UI::CParamGrid& grid)
{
    QStringList rows;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        rows << grid.GetItemText(row, 1) + u'=' + grid.GetItemText(row, 2);
    return rows;
}

// Types `text` into the value cell of `row` and ends it with Enter, as the user does.
inline void typeValue(UI::CParamGrid& grid, int row, const QString& text)
{
    QApplication::setActiveWindow(grid.window());
    grid.setFocus();
    grid.SelectCell(row, 2);
    QTest::keyClicks(&grid, text);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
}

// With MEROVAST_SCREENSHOT_DIR set (a run under Xvfb to look at the dialogs), saves the
// window as <name>.png there.
inline void saveScreenshot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("MEROVAST_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// The drawing window as painted now.
inline QImage drawingImage(QWidget* drawing)
{
    return drawing ? drawing->grab().toImage() : QImage();
}

// Whether anything but the black background is drawn.
inline bool hasDrawing(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                return true;
    return false;
}

// Clicks the variable text anchored at `anchor` in a drawing and answers the value dialog
// with `value`; returns the value the dialog offered.
inline QString enterInDrawing(QWidget* drawing, QPoint anchor, const QString& value)
{
    drawing->grab(); // texts learn their extent when painted
    QString offered;
    bool answered = false;
    testsupport::whenNestedModal(drawing->window(), [&](QDialog* dialog) {
        answered = true;
        auto* edit = dialog->findChild<QLineEdit*>();
        if (edit) {
            offered = edit->text();
            edit->setText(value);
            dialog->accept();
        } else {
            ADD_FAILURE() << "the value dialog has no edit";
            dialog->reject();
        }
    });
    const QPoint at = anchor + QPoint(3, 3);
    QTest::mouseMove(drawing, at);
    QTest::mouseClick(drawing, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_TRUE(answered) << "the click opened no value dialog";
    return offered;
}

} // namespace formwelltest
