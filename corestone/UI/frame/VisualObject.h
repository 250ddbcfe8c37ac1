#pragma once

#include "corestone/CorestoneExport.h"

#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace UI {

class TVisualFramework;
class TWndClass;
struct CCreateContext;

// Style bits of a layout object.
constexpr std::uint32_t TVOS_TOP = 1;    // its tab window puts the tabs at the top
constexpr std::uint32_t TVOS_BOTTOM = 2; // ... at the bottom
constexpr std::uint32_t TVOS_ACTIVE = 4; // its tab is the active one after creation

// One node of a frame's layout: a splitter, a view in a splitter pane, a splitter in a
// splitter pane, a tab window, a view on a tab, or a plain view. The framework it is added to
// owns it; its icon is its own.
class CORESTONE_EXPORT TVisualObject {
public:
    enum Kind {
        KIND_NONE = 0,
        KIND_SPLITTER = 1,
        KIND_VIEW_IN_PANE = 2,
        KIND_SPLITTER_IN_PANE = 3,
        KIND_TAB_WINDOW = 4,
        KIND_VIEW_ON_TAB = 5,
        KIND_VIEW = 6,
    };

    // A plain view of the class.
    TVisualObject(std::uint32_t id, CCreateContext* context, const TWndClass* cls);
    // A tab window, or a view on a tab, labelled `title`.
    TVisualObject(std::uint32_t id, const QString& title, CCreateContext* context, const TWndClass* cls,
        std::uint32_t style = 0);
    // A splitter of rows x cols panes.
    TVisualObject(std::uint32_t id, const QString& title, int rows, int cols, CCreateContext* context,
        std::uint32_t style = 0);
    // A view in pane (row, col) of the parent splitter, with an initial size.
    TVisualObject(std::uint32_t id, int row, int col, CCreateContext* context, const TWndClass* cls, QSize size,
        std::uint32_t style = 0);
    // A splitter of rows x cols panes in pane (row, col) of the parent splitter.
    TVisualObject(std::uint32_t id, int row, int col, int rows, int cols, CCreateContext* context,
        std::uint32_t style = 0);
    // Copies all but the description and the children.
    TVisualObject(const TVisualObject& other);
    TVisualObject& operator=(const TVisualObject& other);
    virtual ~TVisualObject();

    int GetKind() const { return m_kind; }
    std::uint32_t GetID() const { return m_id; }
    QWidget* GetWnd() const { return m_pWnd.data(); }
    QWidget* GetSafeWnd() const { return m_pWnd.data(); }
    QWidget* GetParentWnd() const { return m_pParentWnd.data(); }
    const QString& GetTitle() const { return m_title; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& text) { m_description = text; }
    std::uint32_t GetStyle() const { return m_style; }
    const TWndClass* GetClass() const { return m_pClass; }
    CCreateContext* GetContext() const { return m_pContext; }
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }
    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }
    QSize GetSize() const { return m_size; }

    void SetHotKey(char key) { m_hotKey = key; }
    char GetHotKey() const { return m_hotKey; }
    // Loads a 16 x 16 icon from an image file or resource; false when one is set already or
    // the image cannot be read. An empty path clears the icon.
    bool SetIcon(const QString& path);
    const QIcon& GetIcon() const { return m_icon; }

    TVisualObject* GetOwner() const { return m_pOwner; }
    TVisualFramework* GetFramework() const { return m_pFramework; }
    const std::vector<TVisualObject*>& GetChildren() const { return m_children; }

    bool CanFocus() const;
    bool IsTabPane() const;
    bool IsTabWindow() const;
    bool IsSplitterPane() const;
    bool IsSplitterWindow() const;
    bool IsView() const;
    bool IsEnabled(bool& enabled) const;
    // Destroys the window when asked, and forgets it.
    void Destroy(bool destroyWindow);

    bool SetActiveTab();
    bool SetActivePane();
    bool Enable(bool enable);
    bool EnableTab(bool enable);
    bool ShowTab(bool show);
    bool IsTabEnabled(bool& enabled) const;
    bool IsTabVisible(bool& visible) const;

private:
    friend class TVisualFramework;

    TVisualObject(int kind, std::uint32_t id, CCreateContext* context);

    int m_kind = KIND_NONE;
    std::uint32_t m_id = 0;
    QPointer<QWidget> m_pWnd;
    QPointer<QWidget> m_pParentWnd;
    QString m_title;
    QString m_description;
    int m_rows = 0;
    int m_cols = 0;
    int m_row = 0;
    int m_col = 0;
    CCreateContext* m_pContext = nullptr;
    const TWndClass* m_pClass = nullptr;
    QSize m_size;
    bool m_bEnabled = true;
    std::uint32_t m_style = 0;
    char m_hotKey = 0;
    QIcon m_icon;
    TVisualObject* m_pOwner = nullptr;
    TVisualFramework* m_pFramework = nullptr;
    std::vector<TVisualObject*> m_children;
};

} // namespace UI
