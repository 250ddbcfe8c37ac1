#pragma once

#include "corestone/graph/sketch/DrawObj.h"

#include <QColor>

namespace UI {

// A text centred on a point. Its rectangle is measured at its first painting, with the font it
// is painted in; before that it is empty and nothing hits the text.
class CORESTONE_EXPORT vlDrawText : public vlDrawObj {
public:
    vlDrawText(unsigned long id, QPoint centre, const QString& text);

    void Draw(QPainter* painter) override;
    QPoint GetHandle(int i) const override { return QPoint(0, 0); }
    bool HitTest(const QRect& r) const override;

    const QString& GetText() const { return m_text; }
    QPoint GetCentre() const { return m_centre; }
    bool IsLayoutPending() const { return m_layoutPending; }

protected:
    void DrawIn(QPainter* painter, const QColor& colour);

    QPoint m_centre;
    bool m_layoutPending = true;
    QString m_text;
};

// A text that reacts to hovering and opens the value dialog when clicked.
class CORESTONE_EXPORT vlDrawDimText : public vlDrawText, public IDimTextEdit {
public:
    vlDrawDimText(unsigned long id, QPoint centre, const QString& text);

    void OnClick(IDimTextClick* receiver) override;
    void DrawHot(QPainter* painter) override;
    bool HotTest(const QRect& r) const override { return HitTest(r); }
    void SetText(const QString& text) override { m_text = text; }

    // The number after the text's leading letters ("R12.5" gives 12.5), 0 when there is none.
    static double ValueOf(const QString& text);
};

// A segment text of a dimension chain; its id is the segment index.
class CORESTONE_EXPORT vlDrawAxisDimText : public vlDrawDimText {
public:
    // axis: 1 for a horizontal chain, 0 for a vertical one.
    vlDrawAxisDimText(unsigned long index, QPoint centre, const QString& text, int axis);

    void OnClick(IDimTextClick* receiver) override;
    int GetAxis() const { return m_axis; }

private:
    int m_axis;
};

} // namespace UI
