#pragma once

#include "traitboard/TraitboardExport.h"

#include <QAbstractScrollArea>
#include <QString>
#include <vector>

class QLineEdit;
class QToolButton;

// The two-column table of a property control: names on the left, values on the right, one
// line editor that opens over the value being edited and a button on the current row when
// its value is picked by a callback. It only shows and collects: what becomes of a committed
// value is its owner's business.
class TRAITBOARD_EXPORT EPropGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Row {
        QString name;
        QString value;
        bool enabled = false;
        bool hasButton = false;
        bool number = false;
    };

    explicit EPropGrid(QWidget* parent = nullptr);
    ~EPropGrid() override;

    // Closes an open editor without committing it.
    void SetRows(std::vector<Row> rows, int current);
    void SetEmptyMessage(const QString& message);
    QString EmptyMessage() const { return m_emptyMessage; }

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& RowAt(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);
    // In viewport coordinates.
    QRect NameRect(int row) const;
    QRect ValueRect(int row) const;

    bool IsEditing() const { return m_editRow >= 0; }
    QLineEdit* Editor() const { return m_editor; }
    QToolButton* Button() const { return m_button; }
    // Opens the current row's editor, or asks for its callback on a button row.
    void EditCurrentRow();
    void CancelEdit();
    // Ends an open edit as the focus loss does: a complete value is committed, else dropped.
    void EndEdit();

Q_SIGNALS:
    void currentRowChanged(int row);
    // The user finished editing a row; the text may equal the old value.
    void valueCommitted(int row, const QString& text);
    void buttonClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab, in the grid or its editor, end the edit and go to the next or previous
    // row, round at the ends: the keyboard stays in the grid.
    bool focusNextPrevChild(bool next) override;

private:
    int rowHeight() const;
    int nameWidth() const;
    int rowAt(int y) const;
    bool isEditable(int row) const;
    void beginEdit(const QString& typed);
    void commitEdit(bool refocus);
    void closeEditor(bool refocus);
    void placeChildren();
    void updateScrollRange();
    void ensureVisible(int row);

    std::vector<Row> m_rows;
    int m_current = -1;
    int m_editRow = -1;
    QLineEdit* m_editor;
    QToolButton* m_button;
    QString m_emptyMessage;
};
