/*
 * Draws the rows itself and lays a single shared line editor and a single button over the viewport
 * where they are needed. Two indexes steer it: m_current is the selected row and m_editRow the row
 * being edited, each -1 for none. An edit opens in beginEdit and leaves through closeEditor,
 * either directly, which drops the text, or from commitEdit, which then emits valueCommitted. A
 * handler of that signal may call SetRows before it returns, so code that commits must check row
 * numbers again afterwards. Vertical positions are row * rowHeight() less the scroll bar's value,
 * in pixels.
 */
#include "traitboard/widgets/PropGrid.h"

#include "traitboard/model/NumberValue.h"

#include "platform/widgets/OneLineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int kTextMargin = 4;
}

EPropGrid::EPropGrid(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_editor(new QLineEdit(viewport()))
    , m_button(new QToolButton(viewport()))
{
    setObjectName(u"propGrid"_s);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);

    m_editor->setObjectName(u"propEditor"_s);
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    platform::keepOneLine(m_editor);

    m_button->setObjectName(u"propButton"_s);
    m_button->setText(u"…"_s);
    // Without a focus policy a click on the button leaves the keyboard with the grid.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (m_current >= 0 && isEditable(m_current) && RowAt(m_current).hasButton)
            Q_EMIT buttonClicked(m_current);
    });
}

EPropGrid::~EPropGrid()
{
    // The editor goes with the viewport after this object stops being a grid: a focus change
    // on the way must not commit anything.
    m_editRow = -1;
    m_editor->removeEventFilter(this);
}

void EPropGrid::SetRows(std::vector<Row> rows, int current)
{
    // Comes before the rows are replaced, since m_editRow refers to the old ones. After a commit
    // the editor is already closed and this does nothing.
    closeEditor(true);
    m_rows = std::move(rows);
    m_current = (current >= 0 && current < RowCount()) ? current : -1;
    updateScrollRange();
    placeChildren();
    viewport()->update();
    // Emitted even if the index is the same as before, because the row behind it may have changed;
    // the owner relies on this to refresh its comment.
    Q_EMIT currentRowChanged(m_current);
}

void EPropGrid::SetEmptyMessage(const QString& message)
{
    m_emptyMessage = message;
    viewport()->update();
}

void EPropGrid::SetCurrentRow(int row)
{
    // -1 is accepted and clears the selection. Choosing the current row again returns early and
    // leaves an open edit alone.
    if (row < -1 || row >= RowCount() || row == m_current)
        return;
    if (IsEditing())
        commitEdit(true);
    // Committing may have brought other rows.
    if (row >= RowCount())
        return;
    m_current = row;
    ensureVisible(row);
    placeChildren();
    viewport()->update();
    Q_EMIT currentRowChanged(m_current);
}

int EPropGrid::rowHeight() const
{
    // The taller of text and editor decides: with a font height of 16 and an editor hint of 20,
    // max(24, 22) gives 24 pixels.
    return std::max(fontMetrics().height() + 8, m_editor->sizeHint().height() + 2);
}

int EPropGrid::nameWidth() const
{
    return viewport()->width() * 2 / 5;
}

int EPropGrid::rowAt(int y) const
{
    // Needed because integer division rounds toward zero: y = -5 with no scrolling would otherwise
    // count as row 0.
    if (y < 0)
        return -1;
    // For example, y = 50 scrolled by 30 with rows of 24 gives 80 / 24 = row 3.
    const int row = (y + verticalScrollBar()->value()) / rowHeight();
    return row < RowCount() ? row : -1;
}

QRect EPropGrid::NameRect(int row) const
{
    const int h = rowHeight();
    return QRect(0, row * h - verticalScrollBar()->value(), nameWidth(), h);
}

QRect EPropGrid::ValueRect(int row) const
{
    const int h = rowHeight();
    const int left = nameWidth();
    // The value column takes what the rounded name width leaves, so no gap opens: a viewport of
    // 301 splits into 120 and 181.
    return QRect(left, row * h - verticalScrollBar()->value(), viewport()->width() - left, h);
}

bool EPropGrid::isEditable(int row) const
{
    // The range test comes first because RowAt throws on a bad index; callers can therefore pass
    // m_current while it is -1.
    return row >= 0 && row < RowCount() && RowAt(row).enabled;
}

void EPropGrid::EditCurrentRow()
{
    if (!isEditable(m_current))
        return;
    if (RowAt(m_current).hasButton)
        Q_EMIT buttonClicked(m_current);
    else
        beginEdit(QString());
}

void EPropGrid::beginEdit(const QString& typed)
{
    // Values picked by a callback are not typed over.
    if (!isEditable(m_current) || RowAt(m_current).hasButton)
        return;
    // Set before placeChildren, which positions the editor only while a row is being edited.
    m_editRow = m_current;
    const Row& row = RowAt(m_editRow);
    if (row.number)
        m_editor->setValidator(new QRegularExpressionValidator(traitboard::numberPattern(), m_editor));
    else
        m_editor->setValidator(nullptr);
    m_editor->setText(row.value);
    if (typed.isEmpty()) {
        m_editor->selectAll();
    } else {
        m_editor->clear();
        // Unlike setText, insert runs the validator, so a key that cannot begin a number opens the
        // editor empty on a number row.
        m_editor->insert(typed);
    }
    // Scrolls first, so that placeChildren and the focus find the row at its final position.
    ensureVisible(m_editRow);
    placeChildren();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void EPropGrid::CancelEdit()
{
    closeEditor(true);
}

void EPropGrid::EndEdit()
{
    if (!IsEditing())
        return;
    // commitEdit itself does not check the text, so an unfinished number has to be dropped here.
    if (m_editor->hasAcceptableInput())
        commitEdit(true);
    else
        closeEditor(true);
}

bool EPropGrid::focusNextPrevChild(bool next)
{
    EndEdit();
    // Committing may have brought other rows; the edited one stays current.
    if (const int count = RowCount(); count > 0) {
        // Without a current row, Tab starts from the last row and Shift+Tab from the first, so
        // they land on the first and last. Going back is adding count - 1: from row 0 of 5, (0 +
        // 4) % 5 = 4.
        const int from = m_current >= 0 ? m_current : (next ? count - 1 : 0);
        SetCurrentRow((from + (next ? 1 : count - 1)) % count);
    }
    setFocus(Qt::TabFocusReason);
    return true;
}

void EPropGrid::closeEditor(bool refocus)
{
    if (m_editRow < 0)
        return;
    // Reset before the focus moves: eventFilter ignores the editor once this is -1, so the
    // FocusOut caused below cannot commit or close a second time.
    m_editRow = -1;
    // Hiding the editor with the keyboard would hand it to the next widget, through this
    // grid's Tab handling.
    if (refocus && m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    // QLineEdit does not own its validator, so it is detached and deleted here; otherwise each
    // number edit would leave one behind until the editor dies.
    const QValidator* validator = m_editor->validator();
    m_editor->setValidator(nullptr);
    delete validator;
    placeChildren();
}

void EPropGrid::commitEdit(bool refocus)
{
    if (m_editRow < 0)
        return;
    // Row and text are taken first, because closeEditor resets m_editRow.
    const int row = m_editRow;
    const QString text = m_editor->text();
    closeEditor(refocus);
    // The owner may replace every row from here on.
    Q_EMIT valueCommitted(row, text);
}

bool EPropGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor || m_editRow < 0)
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A number that is not complete yet keeps the editor open.
            if (m_editor->hasAcceptableInput())
                commitEdit(true);
            // Consumed in both cases; passed on, the key could reach keyPressEvent, which opens
            // the editor for Return.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeEditor(true);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu or another window taking the focus leaves the edit open.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // The focus has already gone elsewhere, hence false: the grid must not pull it back.
            if (m_editor->hasAcceptableInput())
                commitEdit(false);
            else
                closeEditor(false);
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void EPropGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // Done before the row is looked up, as a commit can replace the rows or change the scroll
    // range. It also ends the edit when the click is on the row being edited, where SetCurrentRow
    // would return early.
    if (IsEditing())
        commitEdit(true);
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    if (row < 0)
        return;
    SetCurrentRow(row);
    // A click on the name only selects. With a viewport 300 wide, x = 119 selects and x = 120 also
    // opens the editor, except on button rows, which beginEdit turns away.
    if (m_current == row && pos.x() >= nameWidth())
        beginEdit(QString());
}

void EPropGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0 && row == m_current && !IsEditing())
        EditCurrentRow();
}

void EPropGrid::keyPressEvent(QKeyEvent* event)
{
    const int count = RowCount();
    // At least one row, even if the viewport is lower than a row; 100 pixels with rows of 24 make
    // a page of 4.
    const int page = std::max(1, viewport()->height() / rowHeight());
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current row, Up goes to the last one. In an empty grid count - 1 is -1, which
        // SetCurrentRow takes as no change.
        SetCurrentRow(m_current < 0 ? count - 1 : std::max(0, m_current - 1));
        return;
    case Qt::Key_Down:
        SetCurrentRow(std::min(count - 1, m_current + 1));
        return;
    case Qt::Key_PageUp:
        SetCurrentRow(count ? std::max(0, m_current - page) : -1);
        return;
    case Qt::Key_PageDown:
        SetCurrentRow(std::min(count - 1, std::max(0, m_current + page)));
        return;
    case Qt::Key_Home:
        SetCurrentRow(count ? 0 : -1);
        return;
    case Qt::Key_End:
        SetCurrentRow(count - 1);
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditCurrentRow();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Control characters such as Backspace are not printable and fall through, as do shortcuts;
    // Shift is allowed, so capitals start an edit.
    const bool typing = !text.isEmpty() && text.at(0).isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && isEditable(m_current) && !RowAt(m_current).hasButton) {
        beginEdit(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void EPropGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    const QRect area = viewport()->rect();
    if (m_rows.empty()) {
        painter.setPen(pal.color(QPalette::Disabled, QPalette::Text));
        painter.drawText(area.adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_emptyMessage);
        return;
    }
    const int h = rowHeight();
    // The first row may be partly cut off: scrolled by 50 with rows of 24, painting starts at row
    // 2, two pixels above the viewport.
    const int first = std::max(0, verticalScrollBar()->value() / h);
    const QColor lines = pal.color(QPalette::Mid);
    for (int row = first; row < RowCount(); ++row) {
        const QRect name = NameRect(row);
        if (name.top() > area.bottom())
            break;
        const QRect value = ValueRect(row);
        const Row& r = RowAt(row);
        const bool current = row == m_current;
        // Only the name cell is highlighted, so the value keeps the colour that tells enabled from
        // disabled.
        painter.fillRect(name, current ? pal.color(QPalette::Highlight) : pal.color(QPalette::Window));
        painter.setPen(current ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
        painter.drawText(name.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(r.name, Qt::ElideRight, name.width() - 2 * kTextMargin));
        painter.setPen(pal.color(r.enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        painter.drawText(value.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(r.value, Qt::ElideRight, value.width() - 2 * kTextMargin));
        // Drawn after the fill, since both lines run through pixels that belong to the name cell
        // and would be painted over.
        painter.setPen(lines);
        painter.drawLine(name.left(), name.bottom(), value.right(), value.bottom());
        painter.drawLine(value.left() - 1, value.top(), value.left() - 1, value.bottom());
    }
}

void EPropGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The range comes before the children: a taller viewport can shrink it and so move the scroll
    // value that their positions depend on.
    updateScrollRange();
    placeChildren();
}

void EPropGrid::scrollContentsBy(int, int)
{
    placeChildren();
    viewport()->update();
}

void EPropGrid::updateScrollRange()
{
    const int h = rowHeight();
    QScrollBar* bar = verticalScrollBar();
    // Ten rows of 24 in a viewport of 100 can scroll 240 - 100 = 140 pixels; rows that all fit
    // give a range of 0.
    bar->setRange(0, std::max(0, RowCount() * h - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(h);
}

void EPropGrid::ensureVisible(int row)
{
    if (row < 0)
        return;
    const int h = rowHeight();
    QScrollBar* bar = verticalScrollBar();
    const int top = row * h;
    // Scrolls only as far as needed. Row 5 at 24 pixels ends at 144, so an unscrolled viewport of
    // 100 moves to 44; a row already in full view moves nothing.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + h > bar->value() + viewport()->height())
        bar->setValue(top + h - viewport()->height());
}

void EPropGrid::placeChildren()
{
    const bool showButton = isEditable(m_current) && RowAt(m_current).hasButton;
    if (showButton) {
        const QRect value = ValueRect(m_current);
        // A square two pixels lower than the row, which leaves the grid line under it visible: 22
        // pixels in a row of 24.
        const int side = value.height() - 2;
        m_button->setGeometry(value.right() - side, value.top() + 1, side, side);
    }
    m_button->setVisible(showButton);
    if (m_editRow >= 0)
        m_editor->setGeometry(ValueRect(m_editRow).adjusted(1, 1, -1, -2));
}
