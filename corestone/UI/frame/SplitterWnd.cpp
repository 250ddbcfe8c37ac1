/*
 * Divides a window into a fixed grid of panes built from Qt splitters. CreateStatic must come
 * first: it fills the grid with empty widgets, and until then GetPane finds nothing, so SetPane
 * and CreateView fail. CreateView makes a window from a class and hands it to SetPane, which swaps
 * it for the widget in that place. Ideal sizes gather per row and column, with -1 for none given,
 * and RecalcLayout turns them into splitter sizes.
 */
#include "corestone/UI/frame/SplitterWnd.h"

#include "corestone/UI/frame/WndClass.h"

#include <QApplication>
#include <algorithm>

namespace UI {
namespace {

// Gives every pane without an ideal size an equal share of what the others leave; the last
// pane takes whatever remains.
QList<int> sizesFor(const std::vector<int>& ideal, int count, int total)
{
    // With ideals {200, -1, -1} and a total of 1001, fixed is 200, open is 2 and share is 801 / 2
    // = 400; the last pane then gets 1001 - 600 = 401, which takes up the rounding.
    QList<int> sizes;
    int fixed = 0;
    int open = 0;
    for (int i = 0; i < count; ++i) {
        const int size = i < int(ideal.size()) ? ideal[i] : -1;
        if (size >= 0)
            fixed += size;
        else
            ++open;
    }
    const int share = open ? std::max(0, total - fixed) / open : 0;
    for (int i = 0; i < count; ++i) {
        const int size = i < int(ideal.size()) ? ideal[i] : -1;
        sizes.append(size >= 0 ? size : share);
    }
    // The last pane gives way when the ideals don't fit: {300, 300} in 500 becomes {300, 200}.
    // With a total of 0 the ideals stay as they are.
    if (total > 0 && count > 1) {
        int before = 0;
        for (int i = 0; i < count - 1; ++i)
            before += sizes[i];
        sizes.back() = std::max(0, total - before);
    }
    return sizes;
}

} // namespace

CSplitterWnd::CSplitterWnd()
{
    setChildrenCollapsible(false);
}

CSplitterWnd::~CSplitterWnd() = default;

bool CSplitterWnd::CreateStatic(QWidget* parent, int rows, int cols)
{
    if (m_rows > 0 || rows < 1 || cols < 1)
        return false;
    m_rows = rows;
    m_cols = cols;
    m_colIdeal.assign(cols, -1);
    m_rowIdeal.assign(rows, -1);
    // A splitter would take a new child as a pane of its own; SetPane puts it in place.
    if (!qobject_cast<QSplitter*>(parent))
        setParent(parent);
    setOrientation(rows == 1 ? Qt::Horizontal : Qt::Vertical);
    for (int r = 0; r < (cols > 1 && rows > 1 ? rows : 0); ++r) {
        auto* line = new QSplitter(Qt::Horizontal);
        line->setChildrenCollapsible(false);
        addWidget(line);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            columnSplitter(r)->addWidget(new QWidget);
    show();
    return true;
}

// A grid has one inner splitter per row, while a single row or column lies directly in this
// splitter. In a 3 x 1 grid pane (2, 0) is widget 2 here; in a 3 x 2 grid pane (2, 1) is widget 1
// of inner splitter 2.
QSplitter* CSplitterWnd::columnSplitter(int row) const
{
    if (m_rows > 1 && m_cols > 1)
        return qobject_cast<QSplitter*>(widget(row));
    return const_cast<CSplitterWnd*>(this);
}

int CSplitterWnd::columnIndex(int row, int col) const
{
    return m_rows == 1 ? col : (m_cols == 1 ? row : col);
}

QWidget* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return nullptr;
    QSplitter* line = columnSplitter(row);
    return line ? line->widget(columnIndex(row, col)) : nullptr;
}

bool CSplitterWnd::SetPane(int row, int col, QWidget* window)
{
    QWidget* old = GetPane(row, col);
    if (!old || !window)
        return false;
    if (!columnSplitter(row)->replaceWidget(columnIndex(row, col), window))
        return false;
    window->show();
    // replaceWidget leaves the replaced widget without a parent, so nothing else would free it.
    delete old;
    return true;
}

QWidget* CSplitterWnd::CreateView(int row, int col, const TWndClass* cls, QSize size, CCreateContext* context)
{
    if (!GetPane(row, col) || !cls)
        return nullptr;
    CCreateContext local;
    if (!context)
        context = &local;
    context->m_pNewViewClass = cls;
    QWidget* view = cls->CreateObject(context);
    if (!view)
        return nullptr;
    SetPane(row, col, view);
    // The first view to give a width settles the column; later views in it don't change it, but
    // SetColumnInfo does.
    if (size.width() > 0 && m_colIdeal[col] < 0)
        m_colIdeal[col] = size.width();
    if (size.height() > 0 && m_rowIdeal[row] < 0)
        m_rowIdeal[row] = size.height();
    RecalcLayout();
    return view;
}

QWidget* CSplitterWnd::GetActivePane() const
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* pane : Panes())
        if (focus && (pane == focus || pane->isAncestorOf(focus)))
            return pane;
    return nullptr;
}

std::vector<QWidget*> CSplitterWnd::Panes() const
{
    std::vector<QWidget*> panes;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            panes.push_back(GetPane(r, c));
    return panes;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum)
{
    if (col >= 0 && col < m_cols)
        m_colIdeal[col] = std::max(ideal, minimum);
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (row >= 0 && row < m_rows)
        m_rowIdeal[row] = std::max(ideal, minimum);
}

void CSplitterWnd::RecalcLayout()
{
    if (m_rows == 0)
        return;
    if (m_rows > 1)
        setSizes(sizesFor(m_rowIdeal, m_rows, height()));
    // In a grid each row is its own splitter, so the same column ideals go to each to keep the
    // columns aligned.
    if (m_cols > 1)
        for (int r = 0; r < (m_rows > 1 ? m_rows : 1); ++r)
            if (QSplitter* line = columnSplitter(r))
                line->setSizes(sizesFor(m_colIdeal, m_cols, line->width()));
}

int CSplitterWnd::GetColumnWidth(int col) const
{
    QWidget* pane = GetPane(0, col);
    return pane ? pane->width() : 0;
}

int CSplitterWnd::GetRowHeight(int row) const
{
    QWidget* pane = GetPane(row, 0);
    return pane ? pane->height() : 0;
}

} // namespace UI
