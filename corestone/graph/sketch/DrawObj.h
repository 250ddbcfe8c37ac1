#pragma once

#include "corestone/CorestoneExport.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace UI {

// Rectangles of the sketch are GDI rectangles held in a QRect: left(), top(), right() and
// bottom() are the four numbers as given, not necessarily ordered.
CORESTONE_EXPORT QRect normalizedGdiRect(const QRect& r);
// Whether two rectangles overlap once ordered, touching edges included.
CORESTONE_EXPORT bool gdiRectsOverlap(const QRect& a, const QRect& b);
// The square around a mouse point that the hit and hover tests get.
inline QRect hitRectAt(QPoint p) { return QRect(QPoint(p.x() - 4, p.y() - 4), QPoint(p.x() + 4, p.y() + 4)); }

// A dimension text whose words can be replaced.
class IDimTextEdit {
public:
    virtual void SetText(const QString& text) = 0;

protected:
    ~IDimTextEdit() = default;
};

// Told when the user clicks a dimension text; the value is the one the text shows.
class IDimTextClick {
public:
    virtual void OnAxisDimTextClick(IDimTextEdit* text, int axis, unsigned long index, double value) = 0;
    virtual void OnDimTextClick(IDimTextEdit* text, unsigned long id, double value) = 0;

protected:
    ~IDimTextClick() = default;
};

// One object of the sketch control, in client pixels with y downwards.
class CORESTONE_EXPORT vlDrawObj {
public:
    explicit vlDrawObj(unsigned long id, const QRect& rect = QRect(QPoint(0, 0), QPoint(0, 0)))
        : m_id(id)
        , m_rect(rect)
    {
    }
    vlDrawObj(const vlDrawObj&) = delete;
    vlDrawObj& operator=(const vlDrawObj&) = delete;

    virtual void OnClick(IDimTextClick* receiver) {}
    virtual void ClearHot() {}
    // Draws with the painter's pen.
    virtual void Draw(QPainter* painter) {}
    virtual void DrawHot(QPainter* painter) {}
    virtual int GetHandleCount() const { return 0; }
    virtual QPoint GetHandle(int i) const { return QPoint(); }
    virtual bool HitTest(const QRect& r) const;
    virtual bool HotTest(const QRect& r) const { return false; }
    virtual void SetHot(const QRect& r) {}
    virtual ~vlDrawObj();

    unsigned long GetID() const { return m_id; }
    const QRect& GetRect() const { return m_rect; }

protected:
    unsigned long m_id;
    QRect m_rect;
};

} // namespace UI
