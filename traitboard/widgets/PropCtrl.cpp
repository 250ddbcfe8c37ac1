/*
 * Keeps a copy of the host's rows in m_rows and mirrors it in the grid, index for index, so a row
 * number from a grid signal addresses the copy and the host alike. Typed text arrives through
 * commitText and a callback's answer through openCallback; both end in applyChange, which asks the
 * host, rereads its rows with reload and then tells the listener. The grid's signals call these
 * slots directly, so a reload also refreshes the comment labels before it returns.
 */
#include "traitboard/widgets/PropCtrl.h"

#include "traitboard/model/NumberValue.h"
#include "traitboard/model/PropList.h"
#include "traitboard/widgets/PropGrid.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EPropCtrl::EPropCtrl(QWidget* parent)
    : QWidget(parent)
    , m_grid(new EPropGrid(this))
    , m_commentPane(new QFrame(this))
    , m_commentTitle(new QLabel(m_commentPane))
    , m_commentText(new QLabel(m_commentPane))
{
    m_commentPane->setObjectName(u"propCommentPane"_s);
    m_commentPane->setFrameShape(QFrame::StyledPanel);
    QFont bold = m_commentTitle->font();
    bold.setBold(true);
    m_commentTitle->setFont(bold);
    // Plain text shows names and comments that contain markup literally instead of rendering them
    // as rich text.
    m_commentTitle->setTextFormat(Qt::PlainText);
    m_commentText->setTextFormat(Qt::PlainText);
    m_commentText->setWordWrap(true);
    m_commentText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* paneLayout = new QVBoxLayout(m_commentPane);
    paneLayout->setContentsMargins(4, 4, 4, 4);
    paneLayout->addWidget(m_commentTitle);
    paneLayout->addWidget(m_commentText, 1);
    // The height is fixed so that the grid keeps its size while comments of different length come
    // and go: with a font 16 pixels high the pane takes 4 * 16 + 12 = 76 pixels.
    m_commentPane->setFixedHeight(4 * fontMetrics().height() + 12);
    m_commentPane->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_commentPane);
    setFocusProxy(m_grid);

    m_grid->SetEmptyMessage(IPropertyChangeListener::DefaultNoPropertiesMessage());
    connect(m_grid, &EPropGrid::currentRowChanged, this, &EPropCtrl::showComment);
    connect(m_grid, &EPropGrid::valueCommitted, this, &EPropCtrl::commitText);
    connect(m_grid, &EPropGrid::buttonClicked, this, &EPropCtrl::openCallback);
}

EPropCtrl::~EPropCtrl()
{
    // Cancelling emits no valueCommitted, so a half-typed value does not reach the host during
    // destruction.
    m_grid->CancelEdit();
    if (m_host)
        m_host->RemoveWatcher(this);
}

void EPropCtrl::SetPropertyHost(IPropertyHost* host)
{
    ++m_hostGeneration;
    if (m_host && m_host != host)
        m_host->RemoveWatcher(this);
    m_host = host;
    if (m_host)
        m_host->AddWatcher(this);
    reload(-1);
}

void EPropCtrl::PropertyHostDestroyed()
{
    ++m_hostGeneration;
    // Cleared before reload, which would otherwise ask the dying host for its rows.
    m_host = nullptr;
    reload(-1);
}

void EPropCtrl::SetPropertyChangeListener(IPropertyChangeListener* listener)
{
    m_listener = listener;
    m_grid->SetEmptyMessage(m_listener ? m_listener->GetNoPropertiesMessage()
                                       : IPropertyChangeListener::DefaultNoPropertiesMessage());
}

void EPropCtrl::EnableCommentPane(bool enable)
{
    // Kept apart from the pane's own visibility, which Qt reports as false while a parent is
    // hidden.
    m_commentEnabled = enable;
    m_commentPane->setVisible(enable);
}

void EPropCtrl::reload(int current)
{
    m_rows.clear();
    std::vector<EPropGrid::Row> shown;
    if (m_host) {
        EPropList list;
        m_host->GetProperties(list);
        m_rows.reserve(list.size());
        shown.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const CPropInfo& row = list.at(i);
            m_rows.push_back(row);
            shown.push_back({row.GetName(), row.GetValue(), m_host->IsPropertyEnabled(i),
                             row.GetCallback() != nullptr, row.GetType() == CPropInfo::number});
        }
    }
    // m_rows must be complete by now: SetRows emits currentRowChanged, and showComment reads the
    // new rows inside this call. If the host now has too few rows for current, the grid falls back
    // to -1 and the labels are emptied.
    m_grid->SetRows(std::move(shown), current);
}

void EPropCtrl::showComment(int row)
{
    const bool valid = row >= 0 && row < static_cast<int>(m_rows.size());
    m_commentTitle->setText(valid ? m_rows[static_cast<std::size_t>(row)].GetName() : QString());
    m_commentText->setText(valid ? m_rows[static_cast<std::size_t>(row)].GetComment() : QString());
}

void EPropCtrl::commitText(int row, const QString& text)
{
    if (!m_host || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    QString value = text;
    if (m_rows[static_cast<std::size_t>(row)].GetType() == CPropInfo::number) {
        // Text that yields no number ends here; the grid still shows the old value, as its row was
        // not altered by the edit.
        const auto number = traitboard::numberRowText(text);
        if (!number)
            return;
        value = *number;
    }
    applyChange(row, value);
}

void EPropCtrl::openCallback(int row)
{
    if (!m_host || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // A copy, because a reload while Edit runs clears m_rows and would leave a reference dangling.
    const CPropInfo info = m_rows[static_cast<std::size_t>(row)];
    if (!info.GetCallback() || !m_host->IsPropertyEnabled(static_cast<std::size_t>(row)))
        return;
    const std::uint64_t generation = m_hostGeneration;
    const QPointer<EPropCtrl> alive(this);
    // The callback may run a dialog, and with it events that replace or delete the host, or
    // close this control.
    const auto [changed, value] = info.GetCallback()->Edit(info.GetValue());
    // The order matters: m_hostGeneration is a member and may be read only once alive has shown
    // that this control still exists.
    if (changed && alive && generation == m_hostGeneration)
        applyChange(row, value);
}

void EPropCtrl::applyChange(int row, const QString& value)
{
    const auto index = static_cast<std::size_t>(row);
    // The grid commits unchanged text too, so equal values stop here without troubling host or
    // listener.
    if (value == m_rows[index].GetValue() || !m_host->IsPropertyEnabled(index))
        return;
    IPropertyHost& host = *m_host;
    // A refusal leaves m_rows and the grid untouched, with the old value showing.
    if (!host.PropertyChanging(index, value))
        return;
    reload(row);
    // Last: the listener may install another host and delete this one.
    if (m_listener)
        m_listener->PropertyChanged(host);
}
