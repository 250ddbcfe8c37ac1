#pragma once

#include "corestone/CorestoneExport.h"

#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <vector>
#include <memory>

class QLabel;

namespace UI {

class CSplitterWnd;
class TWndClass;
struct CCreateContext;

// One tab of a tab window: the pane it shows (not owned) and its label window (owned).
class CORESTONE_EXPORT TTabItem {
public:
    TTabItem(QWidget* tabWnd, QWidget* pane, const QString& label);
    virtual ~TTabItem();
    TTabItem(const TTabItem&) = delete;
    TTabItem& operator=(const TTabItem&) = delete;

    QPointer<QWidget> m_pWnd;
    QLabel* m_pCaption;
    bool m_bWndEnabled = true;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    int m_nLeft = 0;
    int m_nRight = 0;
    QIcon m_icon;
};

// A window of panes with a self-drawn strip of tabs (at the bottom unless set to the top);
// one pane shows at a time. Derived tab windows may veto a change of pane (CanSetActivePane)
// and are told of each change (OnSetActivePane).
class CORESTONE_EXPORT TTabWnd : public QWidget {
    Q_OBJECT
public:
    enum TTabPos { TP_TOP = 0, TP_BOTTOM = 1 };

    Q_INVOKABLE TTabWnd();
    ~TTabWnd() override;

    // Makes the window in `parent`; in a frame it becomes the frame's client pane.
    virtual bool Create(QWidget* parent, const QRect& rect = QRect(), unsigned id = 0);
    // Places the panes below or above the strip; (-1, -1) takes the window's own size.
    virtual void ResizeTab(int cx = -1, int cy = -1);
    // A tab holding the splitter, made static with the pane grid; null on failure.
    virtual QWidget* CreatePane(const QString& label, int rows, int cols, CSplitterWnd* splitter, unsigned id);
    // A tab holding a new window of the class; null when the class makes no window.
    virtual QWidget* CreatePane(const QString& label, const TWndClass* cls, CCreateContext* context);
    virtual int HitTest(const QPoint& point) const;
    virtual int HitTest(int x, int y) const;
    // Shows the pane of the tab; with `updateFrame` the frame's active view follows. False for
    // -1, a disabled or hidden tab, or a veto.
    virtual bool SetActivePane(int index, bool updateFrame = true);
    // May refuse a change of pane; `oldPane` is null when no tab was active.
    virtual bool CanSetActivePane(QWidget* oldPane, QWidget* newPane);
    virtual void OnSetActivePane(QWidget* oldPane, QWidget* newPane);

    int GetTabCount() const { return int(m_items.size()); }
    int GetTabIndex() const { return m_nActiveTab; }
    int GetTabIndex(const QWidget* pane) const;
    QWidget* GetTabWnd(int index) const;
    QString GetTabLabel(int index) const;
    void SetTabLabel(int index, const QString& label);
    void SetTabIcon(int index, const QIcon& icon);
    void Enable(int index, bool enable);
    void EnableTab(int index, bool enable);
    void ShowTab(int index, bool show);
    bool IsTabEnabled(int index) const;
    bool IsTabVisible(int index) const;
    // The width of all tabs as last laid out.
    int GetTabLength() const;
    void SetTabPos(TTabPos pos) { m_tabPos = pos; }
    TTabPos GetTabPos() const { return m_tabPos; }
    void SetFont(const QFont& font);
    const QFont& GetTabFont() const { return m_tabFont; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTabItem* item(int index) const;
    QWidget* addPane(const QString& label, QWidget* pane);
    // Lays out the tabs and their labels and repaints the strip.
    void invalidateTabArea();
    int bandTop() const;

    QFont m_tabFont;
    int m_nActiveTab = 0;
    std::vector<std::unique_ptr<TTabItem>> m_items;
    TTabPos m_tabPos = TP_BOTTOM;
};

} // namespace UI
