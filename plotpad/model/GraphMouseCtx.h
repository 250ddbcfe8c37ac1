#pragma once

#include "platform/gdi/LogFont.h"

#include <QPoint>
#include <optional>

class CShowObj;
class IGraphUi;

// What the pointer points at: the hot point a handle snaps to, the highlighted object,
// and (in run mode only) the tip that shows a variable's comment.
class CGraphMouseCtx {
public:
    void SetHotPoint(QPoint p)
    {
        m_hot = p;
        m_hotValid = true;
    }
    void ClearHotPoint() { m_hotValid = false; }
    bool IsHotPointValid() const { return m_hotValid; }
    QPoint HotPoint() const { return m_hot; }

    void SetHighlighted(CShowObj* object) { m_highlighted = object; }
    CShowObj* Highlighted() const { return m_highlighted; }

    // The window that shows tips, not owned; null in editing mode.
    void SetTip(IGraphUi* tip, const UI::LOGFONTW& font)
    {
        m_tip = tip;
        m_tipFont = font;
    }
    IGraphUi* Tip() const { return m_tip; }
    const UI::LOGFONTW* TipFont() const { return m_tipFont ? &*m_tipFont : nullptr; }

private:
    QPoint m_hot;
    bool m_hotValid = false;
    CShowObj* m_highlighted = nullptr;
    IGraphUi* m_tip = nullptr;
    std::optional<UI::LOGFONTW> m_tipFont;
};
