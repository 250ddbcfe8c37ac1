#pragma once

#include "corestone/CorestoneExport.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace UI {

class CSplitterWnd;
class TTabWnd;
class TVisualObject;

// The layout of a frame's client area as a tree of layout objects, created into the frame at
// once. It owns the objects added to it. While created it watches the keys going to the
// frame's windows for Ctrl+Tab (next tab, with Shift the previous one) and Alt+hot key.
class CORESTONE_EXPORT TVisualFramework : public QObject {
    Q_OBJECT
public:
    TVisualFramework();
    ~TVisualFramework() override;

    // Takes a top-level object. A taken id refuses it, and it stays with the caller.
    bool Add(std::unique_ptr<TVisualObject>& object);
    // Takes a child of `parent` (an object of this framework), as Add.
    bool Add(TVisualObject* parent, std::unique_ptr<TVisualObject>& child);

    // Creates the windows of all objects in the frame; false at a top-level object that cannot
    // be made.
    virtual bool Create(QWidget* frame);
    virtual void Destroy();
    // A new splitter for the object with the id; a derived framework may make its own kind.
    virtual CSplitterWnd* CreateSplitter(std::uint32_t id);
    // The keyboard switching; true when the key was used.
    virtual bool ProcessMessage(QWidget* target, QKeyEvent* event);

    TVisualObject* Get(std::uint32_t id) const;
    TVisualObject* Get(const QWidget* window) const;
    QWidget* GetObject(std::uint32_t id) const;
    std::uint32_t GetObject(const QWidget* window) const;
    QWidget* GetWnd() const { return m_pFrame.data(); }
    QWidget* GetSafeWnd() const { return m_pFrame.data(); }
    int GetCount() const { return int(m_objectMap.size()); }

    TVisualObject* GetActivePane() const;
    TVisualObject* GetActiveTab(TVisualObject* tabWindow) const;

    bool IsTabPane(const TVisualObject* object) const;
    bool IsTabWindow(const TVisualObject* object) const;
    bool IsSplitterPane(const TVisualObject* object) const;
    bool IsSplitterWindow(const TVisualObject* object) const;
    bool IsView(const TVisualObject* object) const;
    bool IsEnabled(const TVisualObject* object, bool& enabled) const;
    void EnableCtrlTab(bool enable) { m_bEnableCtrlTab = enable; }
    bool IsCtrlTabEnabled() const { return m_bEnableCtrlTab; }

    bool SetActivePane(TVisualObject* object);
    bool SetActiveTab(TVisualObject* object);
    bool Enable(TVisualObject* object, bool enable);
    bool EnableTab(TVisualObject* object, bool enable);
    bool ShowTab(TVisualObject* object, bool show);
    bool IsTabEnabled(TVisualObject* object, bool& enabled) const;
    bool IsTabVisible(TVisualObject* object, bool& visible) const;
    void SetFont(const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enter(TVisualObject* object, std::unique_ptr<TVisualObject>& owned);
    bool createObject(TVisualObject* object, QWidget* parent);
    void createChildren(TVisualObject* object);
    void destroyObject(TVisualObject* object);
    TTabWnd* tabOf(const TVisualObject* object) const;
    // The object's index on its tab window (-1 when not on one), and the tab window.
    int tabIndexOf(const TVisualObject* object, TTabWnd*& tab) const;
    bool switchTab(QWidget* target, bool backwards);

    QPointer<QWidget> m_pFrame;
    std::vector<TVisualObject*> m_objects;
    std::map<std::uint32_t, std::unique_ptr<TVisualObject>> m_objectMap;
    bool m_bEnableCtrlTab = true;
    bool m_filtering = false;
};

} // namespace UI
