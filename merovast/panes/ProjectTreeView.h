#pragma once

#include "merovast/panes/PaneSupport.h"

#include "corestone/UI/gdi/ImageList.h"
#include "corestone/UI/tree/vlDragTreeView.h"

#include <QPointer>
#include <functional>

#include <QMenu>

// The project tree: the root folder, folders and components by node id, the current node in
// bold. Selecting a node makes it current; dragging one onto another moves it there.
//
// Wiring by the main frame: GetTreeUI returns this view (as UI::vlTreeCtrlBase); after every
// new or opened project the frame calls OnInitialUpdate, which refills the tree from the
// document; while the tree is the active pane the frame offers it the commands of
// ICommandPane (delete, up, down, cut, copy, paste, add to favourites); SetContextMenu gives it
// the frame's pop-up menu of the tree; SetEnsureFavorites gives it what makes the favourites
// manager before a component is added to the favourites (without it that command stays off);
// SetEndOpenEdits what ends the panes' open edits before the current node changes.
class CProjectTreeView : public UI::vlDragTreeView, public panes::ICommandPane {
    Q_OBJECT
public:
    explicit CProjectTreeView(QWidget* parent = nullptr);
    ~CProjectTreeView() override;

    void OnInitialUpdate();
    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    void SetEnsureFavorites(std::function<void()> ensure) { m_ensureFavorites = std::move(ensure); }
    // What ends the open edits of the panes before another node becomes current: their text
    // belongs to the node they were typed for.
    void SetEndOpenEdits(std::function<void()> end) { m_endOpenEdits = std::move(end); }

    // The selected item shows a component (any image but the folder's).
    bool IsComponentSelected() const;
    // The node id of the selected item, 0 without one.
    std::uint32_t SelectedId() const;
    // Selects the parent of a selected component, so new nodes go into its folder.
    void SelectParentOfComponent();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, UI::CMyCmdUI* cmdUI) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DoDragMoveNode(UI::CTreeCtrl* tree, UI::HTREEITEM dragged, UI::HTREEITEM target) override;
    void OnSelChanged(UI::HTREEITEM current, UI::HTREEITEM previous);
    void OnDelete();
    void OnMove(bool up);
    void OnPaste();

    UI::CImageList m_images;
    QPointer<QMenu> m_contextMenu;
    std::function<void()> m_ensureFavorites;
    std::function<void()> m_endOpenEdits;
};
