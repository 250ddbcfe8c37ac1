#pragma once

#include "corestone/CorestoneExport.h"

#include <QSize>
#include <QSplitter>
#include <vector>

namespace UI {

class TWndClass;
struct CCreateContext;

// A static splitter of rows x columns panes. One row or one column is one splitter; a grid of
// both is a splitter of rows, each a splitter of the columns. A pane holds an empty place
// until a view is made in it.
class CORESTONE_EXPORT CSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // Makes the pane grid with `parent` as the parent window; false when already made or the
    // grid is empty.
    virtual bool CreateStatic(QWidget* parent, int rows, int cols);
    // A view of the class in a pane, `size` being the pane's initial width and height. Gives
    // the view, null when the pane does not exist or the class makes no window.
    virtual QWidget* CreateView(int row, int col, const TWndClass* cls, QSize size, CCreateContext* context);
    // Puts a made window into a pane in place of what was there (which is deleted).
    bool SetPane(int row, int col, QWidget* window);

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    QWidget* GetPane(int row, int col) const;
    // The pane holding the focus, else none.
    QWidget* GetActivePane() const;
    // The panes row by row.
    std::vector<QWidget*> Panes() const;

    void SetColumnInfo(int col, int ideal, int minimum);
    void SetRowInfo(int row, int ideal, int minimum);
    // Lays out the panes at their ideal sizes.
    void RecalcLayout();
    // Current pane sizes.
    int GetColumnWidth(int col) const;
    int GetRowHeight(int row) const;

private:
    QSplitter* columnSplitter(int row) const;
    int columnIndex(int row, int col) const;

    int m_rows = 0;
    int m_cols = 0;
    std::vector<int> m_colIdeal;
    std::vector<int> m_rowIdeal;
};

} // namespace UI
