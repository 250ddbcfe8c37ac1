#pragma once

#include "plotpad/PlotpadExport.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>

class CNameValHolder;
class INameValMap;
class QWidget;
class vlGraphCtrl;

// A parametric drawing in a host's dialog: each variable text shows its value from the
// host's map, its comment when pointed at, and a click on it asks for a new value, which
// goes back to the host. The drawing itself is only shown, never changed.
class PLOTPAD_EXPORT CRtPldCtrl {
public:
    CRtPldCtrl();
    ~CRtPldCtrl();
    // Moving leaves the source empty: it ignores every call, Create fails.
    CRtPldCtrl(CRtPldCtrl&& other) noexcept;
    CRtPldCtrl& operator=(CRtPldCtrl&& other) noexcept;
    CRtPldCtrl(const CRtPldCtrl&) = delete;
    CRtPldCtrl& operator=(const CRtPldCtrl&) = delete;

    // The window as a child of `parent` over `rect` in its client coordinates.
    int Create(QWidget* parent, int id, const QRect& rect);
    // A file that cannot be read shows an empty drawing; an empty path asks for a file.
    void Load(const QString& path);
    // The map (not owned, may be null) whose values the variable texts show and receive.
    void Init(INameValMap* map);

    // Null once the window is gone (moved away, or deleted with its parent).
    vlGraphCtrl* window() const;

private:
    QPointer<vlGraphCtrl> m_wnd;
    std::unique_ptr<CNameValHolder> m_holder;
};
