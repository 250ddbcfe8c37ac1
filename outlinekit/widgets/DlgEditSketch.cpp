/*
 * Builds the sketch editor window and connects its buttons, schematic and result box to an edit
 * model. A user action goes to the model first; after that the buttons are refreshed from the
 * selection or the schematic is repainted, as the action needs. A model derived from
 * CSketchDomainBase also gets the dialog as its host and uses it to draw, report results and run
 * long jobs. The drawing controls exist from construction but are attached to the window on the
 * first show, when the model draws for the first time. Opening and saving store the chosen path
 * before the model is called.
 */
#include "outlinekit/widgets/DlgEditSketch.h"

#include "corestone/UI/dialogs/ShowWaitDlg.h"
#include "corestone/graph/opengl/GLCtrl2D.h"
#include "outlinekit/model/SketchDomainBase.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

// Dialog units of the 9-point dialog font in pixels.
QRect dlu(int x, int y, int w, int h)
{
    // The scales are 1.5 across and 1.625 down, with fractions cut off: dlu(12, 18, 50, 14) gives
    // x 18, y 29, width 75 and height 22.
    const auto px = [](int v) { return v * 3 / 2; };
    const auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

const QString kFilter = u"草图文件(*.skc)"_s;

// Lets a plain function returning bool run as the callback of the wait dialog. The tip is set
// before the job starts, so that it can be seen while the job runs.
class MinRectJob : public UI::IProgressDlgCallBack {
public:
    MinRectJob(const QString& tip, const std::function<bool()>& job)
        : m_tip(tip), m_job(job)
    {
    }
    bool Run(UI::CShowWaitDlg* owner) override
    {
        owner->SetTip(m_tip);
        return m_job();
    }

private:
    QString m_tip;
    // A reference, not a copy: the function must outlive this object. RunLongJob ensures that by
    // keeping both within one call.
    const std::function<bool()>& m_job;
};

} // namespace

CSketchSchematic::CSketchSchematic(CDlgEditSketch* dialog)
    : m_dialog(dialog)
{
}

// The model acts first, since the button states are computed from what it reports afterwards.
void CSketchSchematic::DoClickAxisDimText()
{
    m_dialog->GetModel()->OnAxisDimChanged();
    m_dialog->UpdateButtons();
}

void CSketchSchematic::DoClickDimText()
{
    m_dialog->GetModel()->OnRadiusTextChanged();
    m_dialog->UpdateButtons();
}

void CSketchSchematic::DoMoveHandleTo()
{
    m_dialog->GetModel()->OnMoveHandle();
    InvalidateCtrl();
}

void CSketchSchematic::DoMoveTo(unsigned long id, const QRect& rect, const QPoint& offset)
{
    m_dialog->GetModel()->OnMoveAll(id, rect, offset);
    InvalidateCtrl();
}

CDlgEditSketch::CDlgEditSketch(ISketchEditModel* model, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setWindowTitle(u"编辑图形"_s);
    setFixedSize(dlu(0, 0, 594, 410).size());

    // The numeric id becomes the object name, which is how Button() finds the widget again.
    // Auto-default is off because a QDialog would otherwise let Enter press one of these buttons.
    const auto button = [this](int id, const QString& text, const QRect& place) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };
    auto* schematicBox = new QGroupBox(u"示意图(单位 mm) "_s, this);
    schematicBox->setGeometry(dlu(7, 7, 372, 396));
    connect(button(IDC_OPEN, u"打开图形..."_s, dlu(12, 18, 50, 14)), &QPushButton::clicked, this, &CDlgEditSketch::OnOpen);
    connect(button(IDC_SAVE, u"保存图形..."_s, dlu(68, 18, 50, 14)), &QPushButton::clicked, this, &CDlgEditSketch::OnSave);
    connect(button(IDC_TOGGLE, u"线变弧"_s, dlu(219, 18, 48, 14)), &QPushButton::clicked, this, [this] {
        m_model->ToggleArcLine();
        UpdateButtons();
        m_schematic->InvalidateCtrl();
    });
    connect(button(IDC_ADD_EDGE, u"增加边"_s, dlu(273, 18, 48, 14)), &QPushButton::clicked, this, [this] {
        m_model->AddEdge();
        UpdateButtons();
        m_schematic->InvalidateCtrl();
    });
    connect(button(IDC_DELETE_EDGE, u"删除边"_s, dlu(327, 18, 48, 14)), &QPushButton::clicked, this, [this] {
        m_model->DeleteEdge();
        UpdateButtons();
        m_schematic->InvalidateCtrl();
    });
    m_schematicFrame = new QFrame(this);
    static_cast<QFrame*>(m_schematicFrame)->setFrameStyle(QFrame::Box);
    m_schematicFrame->setGeometry(dlu(11, 35, 363, 361));

    auto* noteBox = new QGroupBox(u"说明"_s, this);
    noteBox->setGeometry(dlu(386, 7, 201, 49));
    auto* note = new QLabel(u"        示意图仅表示图形的大致形状。在示意图中，首先用鼠标左键单击某段线；然后通过拖动该线上的操作手柄改变整个图形的形状；最后修改标注文本来设置图形的真实尺寸。"_s, this);
    note->setWordWrap(true);
    note->setGeometry(dlu(396, 15, 189, 34));
    (new QLabel(u"真实比例图:"_s, this))->setGeometry(dlu(386, 60, 44, 8));
    // Never shown: it only marks the rectangle that initOnce passes on when the true-scale view is
    // created as a child of the dialog.
    m_viewFrame = new QWidget(this);
    m_viewFrame->setGeometry(dlu(386, 73, 201, 192));
    m_viewFrame->hide();
    connect(button(IDC_CALCULATE, u"开始计算"_s, dlu(537, 271, 50, 14)), &QPushButton::clicked, this,
            [this] { m_model->Calculate(); });
    (new QLabel(u"计算结果:"_s, this))->setGeometry(dlu(386, 283, 36, 8));
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName(QString::number(IDC_RESULT));
    m_result->setReadOnly(true);
    m_result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_result->setGeometry(dlu(386, 295, 201, 108));

    // Both controls start without a parent and get their windows in initOnce. They must exist
    // before SetEditHost, because the host functions hand out these pointers.
    m_schematic = new CSketchSchematic(this);
    m_schematic->InitMsgRev(this);
    m_view = new UI::OpenGL::GLCtrl2D();
    // A model of another class, such as a test double, simply works without a host.
    if (auto* domain = dynamic_cast<CSketchDomainBase*>(m_model))
        domain->SetEditHost(this);
}

CDlgEditSketch::~CDlgEditSketch()
{
    // Detaches only if the model still points at this dialog, so a host set later by someone else
    // is left in place.
    if (auto* domain = dynamic_cast<CSketchDomainBase*>(m_model); domain && domain->GetEditHost() == this)
        domain->SetEditHost(nullptr);
    // A control with a parent is deleted by that parent. One that never got a parent, as when the
    // dialog was never shown, has to be deleted here.
    if (!m_view->parent())
        delete m_view;
    if (!m_schematic->parent())
        delete m_schematic;
}

// Gives null for an id that has no button, so callers may pass only ids created in the
// constructor.
QPushButton* CDlgEditSketch::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

// Show events come each time the dialog appears, so the flag keeps the controls from being created
// twice. Redraw follows the creation because it draws into them, and the buttons come last because
// they depend on the model and the selection.
void CDlgEditSketch::initOnce()
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_schematic->CreateCtrl(m_schematicFrame, IDC_SCHEMATIC);
    m_view->oglCreate(m_viewFrame->geometry(), this);
    // Starts a 25 ms timer on the view itself and gives the view the timer's id.
    m_view->SetTimerHandle(m_view->startTimer(25));
    m_model->Redraw();
    UpdateButtons();
}

void CDlgEditSketch::showEvent(QShowEvent* event)
{
    initOnce();
    QDialog::showEvent(event);
}

void CDlgEditSketch::keyPressEvent(QKeyEvent* event)
{
    // Enter is the dialog's OK, which does nothing: the editor stays open.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgEditSketch::SelectionChanged(UI::IGraphCtrl*)
{
    UpdateButtons();
}

// An id of 0 means no selection, and the three edge buttons are then disabled. The toggle names
// what a press would do, so a straight edge offers the change to an arc. Without a selection the
// old label stays, because the model is asked about the edge only when there is one.
void CDlgEditSketch::UpdateButtons()
{
    const bool selected = m_schematic->GetSelectedGraphID() != 0;
    QPushButton* toggle = Button(IDC_TOGGLE);
    toggle->setEnabled(selected);
    Button(IDC_ADD_EDGE)->setEnabled(selected);
    Button(IDC_DELETE_EDGE)->setEnabled(selected && m_model->CanDeleteEdge());
    if (selected)
        toggle->setText(m_model->IsSelectedEdgeLine() ? u"线变弧"_s : u"弧变线"_s);
}

UI::IGraphCtrl* CDlgEditSketch::GetSchematic()
{
    return m_schematic;
}

UI::IWorldGraphCtrl* CDlgEditSketch::GetTrueScaleView()
{
    return m_view;
}

void CDlgEditSketch::ClearResult()
{
    // Queued, so the box is changed later in the dialog's own thread, even when the call comes
    // from another one. Clearing and appending use the same queue and keep their order.
    QMetaObject::invokeMethod(this, [this] { m_result->clear(); }, Qt::QueuedConnection);
}

void CDlgEditSketch::AppendResult(const QString& text)
{
    // The text is captured by value because the caller's string may be gone by the time the queued
    // call runs.
    QMetaObject::invokeMethod(this, [this, text] { appendNow(text); }, Qt::QueuedConnection);
}

// The cursor is moved to the end first, so a click or a selection by the user cannot put new text
// in the middle. Windows line ends are reduced to a single newline.
void CDlgEditSketch::appendNow(const QString& text)
{
    QTextCursor cursor = m_result->textCursor();
    cursor.movePosition(QTextCursor::End);
    QString plain = text;
    plain.replace(u"\r\n"_s, u"\n"_s);
    cursor.insertText(plain);
    m_result->setTextCursor(cursor);
    m_result->ensureCursorVisible();
}

// Qt keeps override cursors on a stack, so each call with true needs a matching one with false.
void CDlgEditSketch::ShowWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool CDlgEditSketch::RunLongJob(const QString& title, const QString& tip, const std::function<bool()>& job)
{
    MinRectJob callback(tip, job);
    UI::CShowWaitDlg wait;
    return wait.DoRun(title, &callback);
}

// A cancelled dialog leaves the old path and the model untouched. The path is stored before Save
// so that the model finds the new one.
void CDlgEditSketch::OnSave()
{
    const QString path = AskSavePath();
    if (path.isEmpty())
        return;
    m_path = path;
    m_model->Save();
}

// Repeats until the user cancels, which gives an empty string, or a usable name is found. After a
// refused replacement the file dialog comes back with the refused path filled in.
QString CDlgEditSketch::AskSavePath()
{
    QString initial = m_path;
    for (;;) {
        QFileDialog dialog(this, QString(), initial, kFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"skc"_s);
        // The file dialog would ask about the name as typed; the question is asked below
        // about the name written, ".skc" included.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        QString path = dialog.selectedFiles().constFirst();
        // The default suffix covers names without one; this covers names with another. So
        // "plan.txt" becomes "plan.txt.skc", while "plan.SKC" is kept because case is ignored.
        if (!path.endsWith(u".skc"_s, Qt::CaseInsensitive))
            path += u".skc"_s;
        // A new name returns at once, without a question. For an existing file only a yes returns;
        // closing the box counts as a no.
        if (!QFileInfo::exists(path) ||
            platform::messageBox(platform::formatText(u"%s 已存在。\n要替换它吗?", QDir::toNativeSeparators(path)),
                                 u"另存为"_s, platform::MB_YESNO | platform::MB_ICONWARNING, this) == platform::IDYES)
            return path;
        initial = path;
    }
}

// Cancelling changes nothing. Otherwise the path is set before the model opens the file, and the
// buttons are refreshed after it, since a loaded outline can change what may be deleted.
void CDlgEditSketch::OnOpen()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), u"*.skc"_s, kFilter);
    if (path.isEmpty())
        return;
    m_path = path;
    m_model->Open();
    UpdateButtons();
}
