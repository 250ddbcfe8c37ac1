/*
 * Runs a modal editor for a drawing, with a tool bar above a graph control that does the actual
 * editing. The constructor maps each button to RunCommand, which either switches the drawing tool
 * and moves the pressed state, or passes a file, clipboard or background command to the control.
 * OnInitDialog has to run after construction and before the dialog is shown, since it creates the
 * bar, the control and the tools. Both ways of closing first ask mayClose, which looks at the
 * document's modified flag.
 */
#include "plotpad/dialogs/EditPldDlg.h"

#include "plotpad/model/GraphDoc.h"
#include "plotpad/widgets/GraphCtrl.h"
#include "plotpad/widgets/GraphTools.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/msgbox/MessageBox.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

enum : unsigned {
    ID_FILE_NEW = 32774, ID_FILE_OPEN = 32775, ID_FILE_SAVE = 32773,
    ID_EDIT_CUT = 57635, ID_EDIT_COPY = 57634, ID_EDIT_PASTE = 57637,
    ID_TOOL_SELECT = 32778, ID_TOOL_LINE = 32772, ID_TOOL_RECT = 32777, ID_TOOL_DIMLINE = 32783,
    ID_TOOL_ARC = 32784, ID_TOOL_ELLIPSE = 32785, ID_TOOL_CIRCLE = 32776, ID_TOOL_TEXT = 32782,
    ID_TOOL_VAR = 32771, ID_BACKGROUND = 32780,
};

struct ToolCommand {
    unsigned id;
    const char16_t* tool;
};

// These names are the link to the control: each must equal a name registered in OnInitDialog,
// because RunCommand passes it to SetTool. The background button is absent, so it runs as a plain
// command and never stays pressed.
const ToolCommand kTools[] = {
    {ID_TOOL_SELECT, u"选择"}, {ID_TOOL_LINE, u"直线"}, {ID_TOOL_RECT, u"矩形"}, {ID_TOOL_DIMLINE, u"标注线"},
    {ID_TOOL_ARC, u"弧"}, {ID_TOOL_ELLIPSE, u"椭圆"}, {ID_TOOL_CIRCLE, u"圆"}, {ID_TOOL_TEXT, u"文本"},
    {ID_TOOL_VAR, u"变量"},
};

const QString kSaveQuestion = QStringLiteral("文件中的图形已经改变，想保存文件吗？");

// The button images, drawn in 16 by 15 pixels.
QPixmap buttonImage(unsigned id)
{
    QPixmap pixmap(16, 15);
    // A new pixmap has undefined content, so it is cleared first; an id without a drawing
    // therefore gives a fully transparent image.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    switch (id) {
    case ID_FILE_NEW:
        p.drawRect(3, 1, 9, 12);
        break;
    case ID_FILE_OPEN:
        p.drawRect(1, 5, 12, 8);
        p.drawLine(1, 5, 4, 2);
        p.drawLine(4, 2, 8, 2);
        break;
    case ID_FILE_SAVE:
        p.drawRect(1, 1, 13, 12);
        p.fillRect(4, 2, 7, 4, Qt::gray);
        break;
    case ID_EDIT_CUT:
        p.drawLine(4, 1, 10, 10);
        p.drawLine(11, 1, 5, 10);
        p.drawEllipse(2, 10, 4, 4);
        p.drawEllipse(9, 10, 4, 4);
        break;
    case ID_EDIT_COPY:
        p.drawRect(1, 1, 8, 9);
        p.drawRect(6, 4, 8, 9);
        break;
    case ID_EDIT_PASTE:
        p.drawRect(2, 2, 10, 11);
        p.fillRect(5, 1, 5, 3, Qt::darkGray);
        break;
    case ID_TOOL_SELECT: {
        QPainterPath arrow;
        arrow.moveTo(4, 1);
        arrow.lineTo(4, 12);
        arrow.lineTo(7, 9);
        arrow.lineTo(10, 13);
        arrow.lineTo(11, 12);
        arrow.lineTo(8, 8);
        arrow.lineTo(12, 8);
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::black);
        break;
    }
    case ID_TOOL_LINE:
        p.drawLine(2, 12, 13, 2);
        break;
    case ID_TOOL_RECT:
        p.drawRect(2, 3, 11, 8);
        break;
    case ID_TOOL_DIMLINE:
        p.drawLine(2, 7, 13, 7);
        p.drawLine(2, 3, 2, 11);
        p.drawLine(13, 3, 13, 11);
        break;
    case ID_TOOL_ARC:
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the circle.
        p.drawArc(2, 3, 11, 11, 0, 180 * 16);
        break;
    case ID_TOOL_ELLIPSE:
        p.drawEllipse(1, 4, 13, 7);
        break;
    case ID_TOOL_CIRCLE:
        p.drawEllipse(2, 1, 11, 11);
        break;
    case ID_TOOL_TEXT:
        p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("A"));
        break;
    case ID_TOOL_VAR:
        p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("x="));
        break;
    case ID_BACKGROUND:
        p.drawRect(1, 2, 13, 10);
        p.drawLine(2, 11, 6, 6);
        p.drawLine(6, 6, 13, 11);
        break;
    default:
        break;
    }
    return pixmap;
}

} // namespace

// The order here is the order on the bar, and a zero marks a gap. PressButton and m_nPressed work
// with positions in this array, gaps included: the selection tool is at 8, not 6. Inserting an
// entry shifts the later positions.
const unsigned CDlgEditPld::kButtonIds[18] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY,
    ID_EDIT_PASTE, 0, ID_TOOL_SELECT, ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_DIMLINE, ID_TOOL_ARC, ID_TOOL_ELLIPSE,
    ID_TOOL_CIRCLE, ID_TOOL_TEXT, ID_TOOL_VAR, ID_BACKGROUND};

// The graph is created without a parent and is deleted in the destructor. The placeholder goes
// into the layout first and is then bound to the graph, which is created over it in OnInitDialog.
CDlgEditPld::CDlgEditPld(QWidget* parent) : CDlgWithBars(IDD, parent), m_graph(new CEditGraphCtrl)
{
    for (unsigned id : kButtonIds)
        if (id != ID_SEPARATOR)
            MapCommand(id, [this, id] { RunCommand(id); });
    setWindowTitle(QStringLiteral("松岚图形编辑"));
    auto* placeholder = new QLabel(this);
    placeholder->setObjectName(QString::number(kPlaceholderId));
    placeholder->setMinimumSize(480, 320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(placeholder);
    m_graph->BindPlaceholder(placeholder);
    resize(500, 340);
}

CDlgEditPld::~CDlgEditPld()
{
    // This body runs before the base destructor deletes the remaining child widgets, so the graph
    // goes while the dialog is still whole.
    delete m_graph;
}

// The line break divides the status prompt from the tool tip: the line tool has "画直线" as its
// prompt and "直线" as its tip. Other ids go to the base class, which keeps its own texts available.
QString CDlgEditPld::LoadString(unsigned id) const
{
    switch (id) {
    case ID_FILE_NEW: return QStringLiteral("新建一个图形\n新建");
    case ID_FILE_OPEN: return QStringLiteral("打开一个图形文件\n打开");
    case ID_FILE_SAVE: return QStringLiteral("保存图形文件\n保存");
    case ID_EDIT_CUT: return QStringLiteral("剪切选中的图形并放到剪贴板上\n剪切");
    case ID_EDIT_COPY: return QStringLiteral("复制选中的图形到剪贴板上\n复制");
    case ID_EDIT_PASTE: return QStringLiteral("粘贴剪贴板上的图形\n粘贴");
    case ID_TOOL_SELECT: return QStringLiteral("选择、移动图形和拖动控制点\n选择");
    case ID_TOOL_LINE: return QStringLiteral("画直线\n直线");
    case ID_TOOL_RECT: return QStringLiteral("画矩形\n矩形");
    case ID_TOOL_DIMLINE: return QStringLiteral("画标注线\n标注线");
    case ID_TOOL_ARC: return QStringLiteral("画弧\n弧");
    case ID_TOOL_ELLIPSE: return QStringLiteral("画椭圆\n椭圆");
    case ID_TOOL_CIRCLE: return QStringLiteral("画圆\n圆");
    case ID_TOOL_TEXT: return QStringLiteral("写文本\n文本");
    case ID_TOOL_VAR: return QStringLiteral("放一个变量\n变量");
    case ID_BACKGROUND: return QStringLiteral("选择背景图片\n背景");
    default: return CDlgWithBars::LoadString(id);
    }
}

bool CDlgEditPld::LoadToolBar(unsigned resourceId, CDlgToolBarResource& resource) const
{
    if (resourceId != IDR_TOOLBAR)
        return false;
    resource.buttonSize = QSize(16, 15);
    resource.ids.assign(std::begin(kButtonIds), std::end(kButtonIds));
    // The strip holds pictures for real buttons only, while the id list keeps the gaps. The 18
    // entries contain 16 buttons, so the strip is 256 pixels wide.
    const auto images =
        std::count_if(std::begin(kButtonIds), std::end(kButtonIds), [](unsigned id) { return id != ID_SEPARATOR; });
    resource.strip = QPixmap(16 * int(images), 15);
    resource.strip.fill(Qt::transparent);
    QPainter p(&resource.strip);
    int x = 0;
    for (unsigned id : kButtonIds)
        if (id != ID_SEPARATOR) {
            p.drawPixmap(x, 0, buttonImage(id));
            // The position advances only after a picture, so the images stay in step with the ids
            // that are not separators.
            x += 16;
        }
    return true;
}

bool CDlgEditPld::OnInitDialog()
{
    CreateDialogBars(true, false, nullptr, 0, IDR_TOOLBAR,
        WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // The bar must exist by now, because the returned action is used without a null test. Only
    // tool buttons become checkable, as they alone show a lasting state.
    for (const ToolCommand& tool : kTools)
        GetCommandAction(tool.id)->setCheckable(true);
    m_graph->CreateOverStatic(this, kWindowId);
    const QString select = QStringLiteral("选择");
    m_graph->RegisterTools({QStringLiteral("直线"), select, QStringLiteral("矩形"), QStringLiteral("文本"),
                               QStringLiteral("变量"), QStringLiteral("标注线"), QStringLiteral("弧"),
                               QStringLiteral("椭圆"), QStringLiteral("圆")},
        &select);
    PressButton(kSelectButton);
    return true;
}

// The old button is released before the new one is set. When both are the same, this order leaves
// it checked, also after a click has just toggled it off. The call changes only the buttons, not
// the current tool; position 0 counts as nothing pressed, which works because no tool stands
// there.
void CDlgEditPld::PressButton(int index)
{
    if (m_nPressed > 0)
        if (QAction* previous = GetCommandAction(kButtonIds[m_nPressed]))
            previous->setChecked(false);
    if (QAction* action = GetCommandAction(kButtonIds[index]))
        action->setChecked(true);
    m_nPressed = index;
}

// Runs a command and shows a std::exception as an error box instead of letting it leave the event
// handler. Other exception types pass through. The caller is not told about a failure, so a result
// has to be kept in a variable that starts out as failed, as mayClose does.
template <class F>
void CDlgEditPld::guarded(F&& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        platform::messageBox(platform::fromAnsi(QByteArray(error.what())), windowTitle(), platform::MB_OK | platform::MB_ICONERROR, this);
    }
}

void CDlgEditPld::RunCommand(unsigned id)
{
    // Tool commands are handled here and return at once; everything else falls through to the
    // switch. The bound has to follow the size of kButtonIds. A gap matches no entry in kTools, so
    // it cannot select a tool.
    for (int index = 0; index < 18; ++index)
        if (kButtonIds[index] == id)
            for (const ToolCommand& tool : kTools)
                if (tool.id == id) {
                    m_graph->SetTool(QString::fromUtf16(tool.tool));
                    PressButton(index);
                    return;
                }
    switch (id) {
    case ID_FILE_NEW:
        m_graph->toolMgr().SetCurrentTool(QStringLiteral("选择"));
        guarded([this] { m_graph->New(); });
        break;
    case ID_FILE_OPEN:
        guarded([this] {
            QString error;
            // A load that fails without an error text ends silently; a box appears only when there
            // is something to report.
            if (!m_graph->Load(QString(), &error) && !error.isEmpty())
                platform::messageBox(error, windowTitle(), platform::MB_OK | platform::MB_ICONERROR, this);
        });
        break;
    case ID_FILE_SAVE:
        guarded([this] { m_graph->SaveIfModified(); });
        break;
    case ID_EDIT_CUT:
        m_graph->Cut();
        break;
    case ID_EDIT_COPY:
        m_graph->Copy();
        break;
    case ID_EDIT_PASTE:
        m_graph->Paste();
        break;
    case ID_BACKGROUND:
        m_graph->ChooseBackground();
        break;
    default:
        break;
    }
}

// Tells whether the dialog may close. An unmodified document closes without a question, and any
// answer other than yes or no keeps the dialog open.
bool CDlgEditPld::mayClose()
{
    CGraphDoc& doc = m_graph->document();
    if (!doc.IsModified())
        return true;
    switch (platform::messageBox(kSaveQuestion, windowTitle(), platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, this)) {
    case platform::IDYES: {
        // The value stays false when guarded catches an exception, so a failed save keeps the
        // dialog and the drawing open.
        bool saved = false;
        guarded([&] { saved = m_graph->SaveIfModified(); });
        return saved;
    }
    case platform::IDNO:
        // The changes are given up, and clearing the flag stops a later close from asking again.
        doc.SetModifiedFlag(false);
        return true;
    default:
        return false;
    }
}

void CDlgEditPld::OnOK()
{
    if (mayClose())
        CDlgWithBars::OnOK();
}

// Cancelling asks the same question as OK, so it does not drop changes unasked.
void CDlgEditPld::OnCancel()
{
    if (mayClose())
        CDlgWithBars::OnCancel();
}

// OnInitDialog is called by hand before the modal loop starts. The dialog lives on the stack, so
// the graph is gone when this returns, and the result is not passed on.
void CEditPldDlg::Run()
{
    CDlgEditPld dialog;
    dialog.OnInitDialog();
    dialog.DoModal();
}
