/*
 * Shows a small pop-up list of suggestions, filtered by the digits in a number box above it.
 * Characters typed in either control end up in the box, whose key handler calls Refresh to pass
 * the text to the provider and refill the list. Enter or a double click ends in NotifyFini, which
 * carries no value; GetChosenText supplies it. Create has to run first, as the controls do not
 * exist before it. The provider pointer is never null, because a shared empty provider stands in
 * when none is set.
 */
#include "tallysheet/tip/DlgShowTipImp.h"

#include "tallysheet/tip/DlgShowTipFini.h"
#include "tallysheet/tip/ShowTipText.h"

#include "corestone/UI/controls/ToolTipButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kTemplateWidth = 204;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Four 16 x 16 images (normal, pressed, hovered, disabled) of a plus sign on the grey that the
// button turns into its face colour.
QImage addButtonStrip()
{
    QImage strip(64, 16, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    QPainter p(&strip);
    const QColor colours[4] = {QColor(0, 96, 0), QColor(0, 64, 0), QColor(0, 160, 0), QColor(128, 128, 128)};
    for (int i = 0; i < 4; ++i) {
        const int x = i * 16;
        p.fillRect(x + 7, 3, 2, 10, colours[i]);
        p.fillRect(x + 3, 7, 10, 2, colours[i]);
    }
    return strip;
}

} // namespace

// ---- text box

CTipEdit::CTipEdit(CDlgShowTipImp* dialog)
    : QLineEdit(dialog)
    , m_dialog(dialog)
{
}

// Calls the key handler directly, so the digit check and the refill apply as for a real key and
// are done on return. Plain text gets key code 0 and thus never counts as Enter.
void CTipEdit::TypeChar(const QString& text)
{
    // Backspace is a typed character too: it takes back the last one.
    QKeyEvent press(QEvent::KeyPress, text == u"\b" ? Qt::Key_Backspace : 0, Qt::NoModifier, text);
    keyPressEvent(&press);
}

void CTipEdit::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event->key())) {
        event->accept();
        m_dialog->NotifyFini();
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        for (QChar c : text) {
            // isDigit also accepts decimal digits of other scripts; the 0x7F bound narrows it to 0
            // to 9.
            if (!c.isDigit() || c.unicode() > 0x7F) {
                event->accept(); // a number box refuses other characters
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
    // Must follow the base handler, since Refresh reads the box's new text.
    m_dialog->Refresh();
}

// ---- list box

CTipListBox::CTipListBox(CDlgShowTipImp* dialog, CTipEdit* edit)
    : QListWidget(dialog)
    , m_dialog(dialog)
    , m_edit(edit)
{
}

void CTipListBox::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event->key())) {
        event->accept();
        m_dialog->NotifyFini();
        return;
    }
    const QString text = event->text();
    // Backspace is tested by key because its text is not printable. Arrow keys carry no text and
    // fall through to QListWidget, which moves the selection.
    if (!text.isEmpty() && (text.at(0).isPrint() || event->key() == Qt::Key_Backspace)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_edit->setFocus();
        if (event->key() == Qt::Key_Backspace) {
            QKeyEvent copy(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(m_edit, &copy);
        } else {
            m_edit->TypeChar(text);
        }
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- dialog

CDlgShowTipImp::CDlgShowTipImp()
    : m_pProvider(&CShowTipText::Empty())
{
}

CDlgShowTipImp::~CDlgShowTipImp() = default;

bool CDlgShowTipImp::Create(QWidget* parent)
{
    if (m_bCreated)
        return true;
    // Qt::Tool keeps the dialog a window of its own despite its parent, so move takes screen
    // coordinates.
    setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QFont(QStringLiteral("宋体"), 9));
    // 136 x 134 dialog units of the template in pixels of its 9-point font.
    resize(kTemplateWidth, 218);

    m_edit = new CTipEdit(this);
    m_edit->setGeometry(0, 0, 182, 21);
    m_list = new CTipListBox(this, m_edit);
    m_list->setGeometry(0, 23, 204, 195);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines are a code padded with blanks and a name: a fixed pitch lines the names up.
    QFont fixed(QStringLiteral("WenQuanYi Micro Hei Mono"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    m_list->setFont(fixed);
    m_button = new UI::CToolTipRessourceButton(this);
    m_button->setGeometry(185, 0, 19, 21);
    m_button->LoadBitmap(addButtonStrip());
    const QString tip = QStringLiteral("补充");
    m_button->SetToolTipText(&tip);

    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnListDblClk(); });
    connect(m_button, &QPushButton::clicked, this, [this] { OnAddClicked(); });
    m_bCreated = true;
    return true;
}

bool CDlgShowTipImp::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    ShowSizeGrip(false);
    if (m_bCreated) {
        AddAnchor(m_edit, UI::rszdlg::ANCHOR_TOP_LEFT, UI::rszdlg::ANCHOR_TOP_RIGHT);
        AddAnchor(m_button, UI::rszdlg::ANCHOR_TOP_RIGHT);
        AddAnchor(m_list, UI::rszdlg::ANCHOR_TOP_LEFT, UI::rszdlg::ANCHOR_BOTTOM_RIGHT);
    }
    return true;
}

void CDlgShowTipImp::Refresh()
{
    if (!m_bCreated)
        return;
    // The provider filters by this string, so it must be set before FillTipLines. The lines are
    // cleared first because a provider may append to them.
    m_pProvider->SetImpString(m_edit->text());
    m_lines.clear();
    m_list->clear();
    m_pProvider->FillTipLines(m_lines);
    for (const QString& line : m_lines)
        m_list->addItem(line);
    FitWidthToLines();
}

void CDlgShowTipImp::FitWidthToLines()
{
    // Never narrower than the template; wide enough that no name is cut.
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    for (const QString& line : m_lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int chrome = m_list->verticalScrollBar()->sizeHint().width() + 2 * m_list->frameWidth() + 8;
    // With a widest line of 300 and a chrome of 26 the width becomes 326, the box 304 wide and the
    // button at x 307. Short lines bring it back to 204, where the formulas below give Create's
    // layout again: box 182, button at 185.
    const int w = std::max(kTemplateWidth, widest + chrome);
    if (w == width())
        return;
    resize(w, height());
    m_edit->setGeometry(0, 0, w - 22, 21);
    m_button->setGeometry(w - 19, 0, 19, 21);
    m_list->setGeometry(0, 23, w, height() - 23);
}

void CDlgShowTipImp::SetShowTipText(CShowTipText* provider)
{
    CShowTipText* next = provider ? provider : &CShowTipText::Empty();
    // Setting the same provider again keeps the typed text and the list.
    if (next == m_pProvider)
        return;
    if (m_edit)
        m_edit->clear();
    m_pProvider = next;
    Refresh();
}

QString CDlgShowTipImp::GetChosenText() const
{
    if (!m_bCreated || m_list->count() == 0 || m_edit->text().isEmpty())
        return {};
    const QListWidgetItem* item = m_list->currentItem();
    // A line can be current without being selected; only a selected one counts as chosen,
    // otherwise the first line does.
    if (!item || !item->isSelected())
        item = m_list->item(0);
    const QString line = item->text();
    // The value is the last word: "12 工字钢 I12" gives I12, and "15", having no blank, gives 15.
    const qsizetype space = line.lastIndexOf(u' ');
    return space < 0 ? line : line.mid(space + 1);
}

void CDlgShowTipImp::ShowAt(const QPoint& screenPos)
{
    if (!m_bCreated)
        return;
    move(screenPos);
    // Typing goes on in the cell: a window system that activates every new window must not
    // take the keyboard away from it, now or when its activation arrives a moment later.
    m_restoreWindow = QApplication::activeWindow() != this ? QApplication::activeWindow() : nullptr;
    m_restoreFocus = QApplication::focusWidget();
    show();
    // Handles an activation that has already arrived, while keys and clicks stay queued until the
    // focus is back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    RestoreActivation();
    // For 200 ms a late activation is still undone through event(); after that the user can
    // activate the dialog. With `this` as context the timer dies with the dialog.
    QTimer::singleShot(200, this, [this] { m_restoreWindow = nullptr; });
}

void CDlgShowTipImp::RestoreActivation()
{
    if (!m_restoreWindow || QApplication::activeWindow() == m_restoreWindow)
        return;
    QApplication::setActiveWindow(m_restoreWindow);
    if (m_restoreFocus)
        m_restoreFocus->setFocus(Qt::OtherFocusReason);
}

bool CDlgShowTipImp::event(QEvent* event)
{
    // The base class handles the activation before it is given back. A mouse press that reaches
    // the dialog drops the target, so the activation then stays.
    const bool handled = CResizableDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        RestoreActivation();
    else if (event->type() == QEvent::MouseButtonPress)
        m_restoreWindow = nullptr;
    return handled;
}

void CDlgShowTipImp::NotifyFini()
{
    if (m_pNotify)
        m_pNotify->ShowTipFiniNotify();
}

void CDlgShowTipImp::OnListDblClk()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString line = item->text();
    const qsizetype space = line.indexOf(u' ');
    // For "20 槽钢 C20" the box gets 20. setText bypasses keyPressEvent, so the list is not refilled
    // and the clicked line is still current when the receiver asks for C20.
    m_edit->setText(space < 0 ? QString() : line.left(space));
    NotifyFini();
}

void CDlgShowTipImp::OnAddClicked()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QString added = m_pProvider->AddByDialog(owner);
    if (added.isEmpty())
        return;
    // setText skips the digit check, so a whole line may stand in the box, and it triggers no
    // refill, hence the explicit Refresh. The line shows up only if the provider now returns it
    // for that text.
    m_edit->setText(added);
    Refresh();
    m_edit->setFocus();
}
