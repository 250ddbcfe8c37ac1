/*
 * Connects a drawing document, a tool manager and a user-interface helper to one Qt window. Mouse
 * events go with Windows-style flags to the tool manager, which gets the window and the document
 * along with each; commands go to the document and are followed by a repaint. Calls that replace
 * or remove objects clear the pointer state first, because the tool context may still refer to
 * those objects. The derived editor window takes its place from a placeholder widget and follows
 * it.
 */
#include "plotpad/widgets/GraphCtrl.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/widgets/GraphTools.h"
#include "plotpad/widgets/GraphWidgetUi.h"

#include "platform/gdi/LogFont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// buttons() is the state after the event, so the left button's flag is set on its press and during
// a drag but missing on its release.
unsigned mouseFlags(const QMouseEvent& event)
{
    unsigned flags = 0;
    if (event.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

vlGraphCtrl::vlGraphCtrl(bool editing)
    : m_editing(editing)
    , m_ui(std::make_unique<CGraphWidgetUi>(this))
    , m_tools(std::make_unique<CGraphToolMgr>())
    , m_doc(std::make_unique<CGraphDoc>())
{
    setObjectName(QStringLiteral("vlGraphCtrl"));
    // Qt then does not erase the background, so paintEvent has to cover the whole window itself,
    // which its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the tools could not
    // react to plain hovering.
    setMouseTracking(true);
    setCursor(editing ? Qt::CrossCursor : Qt::ArrowCursor);
    m_doc->SetUi(m_ui.get());
}

vlGraphCtrl::~vlGraphCtrl()
{
    // The tip and the dialogs point into the window: they go first, the document last.
    m_tools->context().SetTip(nullptr, {});
    // Done by hand because members are destroyed in reverse order of declaration, which would
    // leave m_ui until after the tools and the document.
    m_ui.reset();
}

bool vlGraphCtrl::CreateInRect(QWidget* parent, int id, const QRect& rect)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    m_id = id;
    // setParent hides a widget, even one that was visible, so it has to be shown again here.
    show();
    m_created = true;
    // Run mode only. The tip is created before the tool context is given the helper that shows it.
    if (!m_editing) {
        m_ui->CreateTip();
        m_tools->context().SetTip(m_ui.get(), UI::messageLogFont());
    }
    return true;
}

// The tool and the pointer state are reset before Open, while the old objects still exist. The
// repaint follows whether or not the file could be read.
bool vlGraphCtrl::Load(const QString& path, QString* error)
{
    m_tools->SetCurrentTool(QStringLiteral("选择"));
    ClearPointer();
    const bool read = m_doc->Open(path, error);
    update();
    return read;
}

void vlGraphCtrl::RegisterTools(const QStringList& names, const QString* current) { m_tools->RegisterTools(names, current); }

void vlGraphCtrl::SetTool(const QString& name)
{
    m_tools->SetCurrentTool(name);
    m_doc->Select(nullptr, false);
    update();
}

void vlGraphCtrl::SetHolder(CNameValHolder* holder) { m_tools->SetHolder(holder); }

void vlGraphCtrl::RefreshValues(INameValMap* map)
{
    m_doc->RefreshValues(map);
    update();
}

void vlGraphCtrl::Copy()
{
    m_doc->Copy();
    update();
}

void vlGraphCtrl::Cut()
{
    // Has to precede Cut, which takes objects out of the drawing that the tool context may still
    // point at.
    ClearPointer();
    m_doc->Cut();
    update();
}

void vlGraphCtrl::Paste()
{
    m_doc->Paste();
    update();
}

void vlGraphCtrl::SelectAll()
{
    m_doc->SelectAll();
    update();
}

bool vlGraphCtrl::New()
{
    ClearPointer();
    const bool done = m_doc->New();
    update();
    return done;
}

bool vlGraphCtrl::SaveIfModified()
{
    const bool saved = m_doc->SaveIfModified();
    update();
    return saved;
}

void vlGraphCtrl::ChooseBackground()
{
    m_doc->ChooseBackground();
    update();
}

void vlGraphCtrl::ClearPointer()
{
    m_tools->context().ClearHotPoint();
    m_tools->context().SetHighlighted(nullptr);
}

void vlGraphCtrl::ClearDrawing()
{
    ClearPointer();
    m_doc->ClearContent();
    // Comes after the clearing, so that the emptied drawing does not count as an edit to be saved.
    m_doc->SetModifiedFlag(false);
    update();
}

void vlGraphCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    CGraphDC dc(painter);
    m_doc->Draw(dc);
    // Drawn last so that the tool's own marks lie on top of the figures.
    m_tools->DrawOverlay(dc);
}

void vlGraphCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_tools->OnLButtonDown(mouseFlags(*event), event->position().toPoint(), *this, *m_doc);
}

void vlGraphCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_tools->OnLButtonUp(mouseFlags(*event), event->position().toPoint(), *this, *m_doc);
}

void vlGraphCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_tools->OnMouseMove(mouseFlags(*event), event->position().toPoint(), *this, *m_doc);
}

// Qt sends this in place of the second press, and the base class, which would pass it on as a
// press, is not called. A tool therefore sees down, up, double click, up.
void vlGraphCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_tools->OnLButtonDblClk(mouseFlags(*event), event->position().toPoint(), *this, *m_doc);
}

void vlGraphCtrl::keyPressEvent(QKeyEvent* event)
{
    // The base class ignores the event and nothing below accepts it again, so the key also goes on
    // to the parent widget.
    QWidget::keyPressEvent(event);
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    // A host's drawing is only shown: run mode lets nothing change it.
    switch (event->key()) {
    case Qt::Key_A:
        if (m_editing)
            SelectAll();
        break;
    // Allowed in both modes, as copying leaves the drawing as it is.
    case Qt::Key_C:
        Copy();
        break;
    case Qt::Key_X:
        if (m_editing)
            Cut();
        break;
    case Qt::Key_V:
        if (m_editing)
            Paste();
        break;
    default:
        break;
    }
}

// BindPlaceholder must have been called before; without a placeholder or a dialog nothing is
// created.
bool CEditGraphCtrl::CreateOverStatic(QWidget* dialog, int id)
{
    if (!m_placeholder || !dialog)
        return false;
    // Needed although CreateInRect sets the parent again: placeholderArea() is evaluated before
    // that call and maps into parentWidget().
    setParent(dialog);
    if (!CreateInRect(dialog, id, placeholderArea()))
        return false;
    m_placeholder->installEventFilter(this);
    return true;
}

QRect CEditGraphCtrl::placeholderArea() const
{
    // Mapped rather than taken from geometry(), which is relative to the placeholder's own parent;
    // this also works when the placeholder sits deeper in the dialog. The window's parent must be
    // an ancestor of the placeholder.
    return QRect(m_placeholder->mapTo(parentWidget(), QPoint(0, 0)), m_placeholder->size());
}

bool CEditGraphCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Qt delivers both events after the geometry has changed, so the area read here is already the
    // new one. The event is not consumed, and the placeholder still handles it.
    if (watched == m_placeholder && parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setGeometry(placeholderArea());
    return vlGraphCtrl::eventFilter(watched, event);
}
