/*
 * Builds a shown grid of known pixel geometry and reads back what its viewport paints, so tests
 * can compare colours at computed positions.
 */
#pragma once

#include "corestone/grid/GridCtrl.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <memory>

namespace gridtest {

using namespace UI::grid;
using UI::COLORREF;
using UI::RGB;

// A shown grid without frame, with uniform sizes, so pixel positions are known.
inline std::unique_ptr<CGridCtrl> makeGrid(int rows, int cols, int fixedRows, int fixedCols, int colWidth, int rowHeight,
    QSize size)
{
    auto grid = std::make_unique<CGridCtrl>(rows, cols, fixedRows, fixedCols);
    grid->setFrameStyle(QFrame::NoFrame);
    for (int c = 0; c < cols; ++c)
        grid->SetColumnWidth(c, colWidth);
    for (int r = 0; r < rows; ++r)
        grid->SetRowHeight(r, rowHeight);
    grid->resize(size);
    grid->show();
    QApplication::processEvents();
    // Events queued by the resize and show are delivered first, so the scroll bars are reset
    // against the settled viewport size.
    grid->ResetScrollBars();
    QApplication::processEvents();
    return grid;
}

inline QImage paint(CGridCtrl& grid) { return grid.viewport()->grab().toImage(); }

inline COLORREF pixel(const QImage& image, int x, int y)
{
    // These are image pixels, which equal viewport coordinates only at a device pixel ratio of 1.
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace gridtest
