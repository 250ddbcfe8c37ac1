/*
 * Keeps the selected tree node, the node controller and the document in step. A selection change
 * ends open edits and makes the node the controller's current one, and commands such as delete
 * then act on that current node. Commands reach the tree through OnCommand, with OnUpdateCommand
 * setting their states from the selection and the clipboard; drags arrive through DoDragMoveNode.
 * The paths that change the project also mark the document modified.
 */
#include "merovast/panes/ProjectTreeView.h"

#include "corestone/UI/controls/MyCmdUI.h"
#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "merovast/doc/MerovastDoc.h"
#include "platform/msgbox/MessageBox.h"
#include "stagehand/control/ControlMV.h"
#include "stagehand/ui/ICmd4UI.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

using UI::HTREEITEM;

namespace {

// The folder (image 0) and the component (image 1), each as the pair normal and selected.
QPixmap folderImage(bool open)
{
    QPixmap image(16, 16);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x60, 0x10));
    p.setBrush(QColor(0xF0, 0xC8, 0x50));
    p.drawRect(1, 3, 6, 3);
    p.drawRect(1, 5, 13, 9);
    if (open) {
        p.setBrush(QColor(0xFF, 0xE0, 0x80));
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
    }
    return image;
}

QPixmap componentImage(bool selected)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // An I-section in steel blue.
    const QColor steel = selected ? QColor(0x20, 0x50, 0xC0) : QColor(0x40, 0x60, 0x90);
    p.fillRect(2, 2, 12, 3, steel);
    p.fillRect(7, 5, 2, 6, steel);
    p.fillRect(2, 11, 12, 3, steel);
    return image;
}

QString kSelectFirst() { return QStringLiteral("请先选择构件或构件夹"); }

} // namespace

CProjectTreeView::CProjectTreeView(QWidget* parent)
{
    if (parent)
        setParent(parent);
    // The order fixes the image indexes: 0 and 1 are the folder, 2 and 3 the component.
    // IsComponentSelected depends on this.
    m_images.Add(folderImage(false));
    m_images.Add(folderImage(true));
    m_images.Add(componentImage(false));
    m_images.Add(componentImage(true));
    SetImageList(&m_images);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { OnSelChanged(current, previous); });
}

CProjectTreeView::~CProjectTreeView()
{
    // The base class is destroyed after this body, and clearing its items could still signal a
    // change of the current item; the handler must not run by then.
    disconnect(this, &QTreeWidget::currentItemChanged, this, nullptr);
    // m_images is a member and goes before the base class, which must not keep a pointer to it.
    SetImageList(nullptr);
}

void CProjectTreeView::OnInitialUpdate()
{
    std::vector<misc::TreeNode> nodes;
    try {
        static_cast<CMerovastDoc*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_DOC))->GetTreeNodes(1, 0, nodes);
    } catch (const std::overflow_error&) {
        return; // no document yet
    }
    ReInit(nodes);
}

// ---- selection

std::uint32_t CProjectTreeView::SelectedId() const
{
    HTREEITEM item = GetSelectedItem();
    // 0 stands for no selection.
    return item ? GetItemData(item) : 0;
}

bool CProjectTreeView::IsComponentSelected() const
{
    HTREEITEM item = GetSelectedItem();
    int image = 0;
    int selected = 0;
    // Halving the index drops the normal or selected variant: 0 and 1 give 0, a folder; 2 and 3
    // give 1, a component.
    return item && GetItemImage(item, image, selected) && image / 2 != 0;
}

void CProjectTreeView::SelectParentOfComponent()
{
    if (!IsComponentSelected())
        return;
    if (HTREEITEM parent = GetParentItem(GetSelectedItem()))
        SelectItem(parent);
}

// Moves the bold font from the old item to the new one and reports the new node to the controller.
// Either item can be null, for example when the tree is emptied.
void CProjectTreeView::OnSelChanged(HTREEITEM current, HTREEITEM previous)
{
    if (previous) {
        QFont font = previous->font(0);
        font.setBold(false);
        previous->setFont(0, font);
    }
    if (!current)
        return;
    QFont font = current->font(0);
    font.setBold(true);
    current->setFont(0, font);
    if (const std::uint32_t id = GetItemData(current)) {
        // Has to come before SetCurElement: a parameter edit is sent without a node id, so one
        // finished later would land on the newly selected node.
        if (m_endOpenEdits)
            m_endOpenEdits();
        CControlMV::Singleton().GetControlNode().SetCurElement(id);
    }
}

// ---- mouse

void CProjectTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        vlDragTreeView::mousePressEvent(event);
        return;
    }
    event->accept();
    // Selecting first makes the menu's commands apply to the item under the pointer. A click on
    // empty space keeps the selection, and the base class never sees the right button.
    if (HTREEITEM item = HitTest(event->position().toPoint()))
        SelectItem(item);
    if (m_contextMenu)
        m_contextMenu->popup(QCursor::pos());
}

void CProjectTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    vlDragTreeView::mouseReleaseEvent(event);
}

void CProjectTreeView::DoDragMoveNode(UI::CTreeCtrl* tree, HTREEITEM dragged, HTREEITEM target)
{
    if (!tree || !dragged || !target)
        return;
    // The dragged id is read from this tree and the target id from the tree passed in, so the
    // target may belong to another tree.
    CControlMV::Singleton().GetControlNode().MoveNode(GetItemData(dragged), tree->GetItemData(target));
    panes::MarkDocModified();
}

// ---- commands

void CProjectTreeView::OnDelete()
{
    HTREEITEM item = GetSelectedItem();
    if (!item) {
        platform::messageBox(kSelectFirst());
        return;
    }
    // Only the root has no parent, and it can't be deleted.
    if (!GetParentItem(item)) {
        platform::messageBox(QStringLiteral("不能删除根目录"));
        return;
    }
    // The item is not passed on: the controller deletes its current node, which OnSelChanged has
    // set from the selection.
    CControlMV::Singleton().GetControlNode().DelCurElementOrFolder(nullptr);
    panes::MarkDocModified();
}

void CProjectTreeView::OnMove(bool up)
{
    HTREEITEM item = GetSelectedItem();
    if (!item) {
        platform::messageBox(kSelectFirst());
        return;
    }
    // The root has no siblings to move among, so it is left where it is.
    if (HTREEITEM parent = GetParentItem(item)) {
        CControlMV::Singleton().GetControlNode().MoveNode(GetItemData(parent), GetItemData(item), up);
        setFocus();
    }
    panes::MarkDocModified();
}

void CProjectTreeView::OnPaste()
{
    if (CLedgerbookClipFormat::Singleton().IsResultOnClipboard()) {
        if (!IsComponentSelected())
            return; // items go into a component only
    } else {
        // A copied component or folder goes into a folder. With a component selected, its parent
        // is selected first, which also makes that the controller's current node.
        SelectParentOfComponent();
    }
    if (ICmd4UI* cmds = panes::Cmd4UI())
        cmds->ClipboardPaste(-1);
    panes::MarkDocModified();
}

// True means the command is dealt with, even when a missing selection or interface left nothing to
// do; otherwise the frame would go on to handle it itself.
bool CProjectTreeView::OnCommand(int id)
{
    using namespace panes;
    switch (id) {
    case ID_DELETE: OnDelete(); return true;
    case ID_MOVE_UP: OnMove(true); return true;
    case ID_MOVE_DOWN: OnMove(false); return true;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        if (ICmd4UI* cmds = Cmd4UI()) {
            if (id == ID_EDIT_CUT)
                cmds->ClipboardCut(nullptr);
            else
                cmds->ClipboardCopy(nullptr);
        }
        MarkDocModified();
        return true;
    case ID_EDIT_PASTE: OnPaste(); return true;
    case ID_ADD_TO_FAVORITES:
        if (m_ensureFavorites) {
            // The favorites must exist before the node is added to them. Without the callback the
            // command does nothing.
            m_ensureFavorites();
            CControlMV::Singleton().GetControlNode().AddToEleFav();
        }
        return true;
    default: return false;
    }
}

bool CProjectTreeView::OnUpdateCommand(int id, UI::CMyCmdUI* cmdUI)
{
    using namespace panes;
    switch (id) {
    case ID_MOVE_UP:
    case ID_MOVE_DOWN:
        cmdUI->Enable(IsCanUpDown(id == ID_MOVE_UP));
        return true;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        // Rules out 0, which means no selection, and also the node with id 1.
        cmdUI->Enable(SelectedId() > 1);
        return true;
    case ID_EDIT_PASTE:
        // Follows the same split as OnPaste: result items need a selected component, while for
        // other content the command interface decides.
        if (CLedgerbookClipFormat::Singleton().IsResultOnClipboard()) {
            cmdUI->Enable(IsComponentSelected());
        } else {
            ICmd4UI* cmds = Cmd4UI();
            cmdUI->Enable(cmds && cmds->ClipboardIsCanPaste());
        }
        return true;
    case ID_ADD_TO_FAVORITES:
        cmdUI->Enable(m_ensureFavorites && IsComponentSelected());
        return true;
    case ID_DELETE:
        // Delete stays enabled without a selection and on the root, because OnDelete answers those
        // cases with a message.
        cmdUI->Enable(true);
        return true;
    default: return false;
    }
}
