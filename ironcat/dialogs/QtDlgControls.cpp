/*
 * Adapts Qt widgets to the interfaces through which the types read and fill dialogs. CQtDlgControl
 * asks by cast at each call what its widget is, so check and selection calls on an unsuitable
 * widget do nothing or return false or -1. CQtSpecList forwards to the list control and works out
 * just the client width itself. Neither owns its widget, which must outlive the adapter.
 */
#include "ironcat/dialogs/QtDlgControls.h"

#include "corestone/UI/list/ListCtrl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace VL_MAT {

IDlgControl::Kind CQtDlgControl::GetKind() const
{
    if (qobject_cast<QCheckBox*>(m_widget))
        return Kind::CheckBox;
    if (qobject_cast<QLineEdit*>(m_widget))
        return Kind::Edit;
    if (qobject_cast<QComboBox*>(m_widget))
        return Kind::ComboBox;
    // Radio and push buttons end here too, although GetCheck() and SetCheck() work on them.
    return Kind::Other;
}

bool CQtDlgControl::IsEnabled() const
{
    return m_widget->isEnabled();
}

void CQtDlgControl::Enable(bool enable)
{
    m_widget->setEnabled(enable);
}

bool CQtDlgControl::GetCheck() const
{
    auto* button = qobject_cast<QAbstractButton*>(m_widget);
    return button && button->isChecked();
}

void CQtDlgControl::SetCheck(bool check)
{
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget))
        button->setChecked(check);
}

QString CQtDlgControl::GetWindowText() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(m_widget))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget))
        return button->text();
    return m_widget->windowTitle();
}

// A combo box that is not editable falls through to the window title, so its selection stays as it
// is; SelectString() changes that.
void CQtDlgControl::SetWindowText(const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_widget))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(m_widget); combo && combo->isEditable())
        combo->setEditText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(m_widget))
        button->setText(text);
    else
        m_widget->setWindowTitle(text);
}

int CQtDlgControl::SelectString(const QString& text)
{
    auto* combo = qobject_cast<QComboBox*>(m_widget);
    if (!combo)
        return -1;
    int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An editable box shows a stored text the list lacks as it stands: a prefix match would
    // put another line in its place, and the next 确定 would store that line.
    if (found < 0 && combo->isEditable()) {
        combo->setEditText(text);
        return -1;
    }
    // Ends at the first hit, so order decides: for "kg" in a fixed list of "kg/m" and "KG", the
    // exact search fails and index 0 is chosen. An empty text matches the first entry.
    for (int i = 0; found < 0 && i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive))
            found = i;
    }
    if (found >= 0)
        combo->setCurrentIndex(found);
    return found;
}

void CQtDlgControl::SetCurSel(int index)
{
    auto* combo = qobject_cast<QComboBox*>(m_widget);
    if (!combo)
        return;
    // An index past the end clears the selection: with three entries, 2 selects the last and 3
    // becomes -1. A negative index also empties the text of an editable box.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
    if (index < 0 && combo->isEditable())
        combo->setEditText(QString());
}

int CQtSpecList::GetClientWidth() const
{
    // This width still includes the scroll bar: 298 with a shown bar of 17 gives 281. isVisible()
    // is false until the window itself is shown, so before that nothing is subtracted.
    int width = m_list->contentsRect().width();
    if (m_list->verticalScrollBar()->isVisible())
        width -= m_list->verticalScrollBar()->width();
    return width;
}

int CQtSpecList::GetColumnCount() const
{
    return m_list->GetColumnCount();
}

void CQtSpecList::DeleteColumn(int column)
{
    m_list->DeleteColumn(column);
}

void CQtSpecList::InsertColumn(int column, const QString& title, int format, int width)
{
    m_list->InsertColumn(column, title, format, width);
}

int CQtSpecList::GetItemCount() const
{
    return m_list->GetItemCount();
}

int CQtSpecList::InsertItem(int row, const QString& text)
{
    return m_list->InsertItem(row, text);
}

void CQtSpecList::SetItemText(int row, int column, const QString& text)
{
    m_list->SetItemText(row, column, text);
}

} // namespace VL_MAT
