#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/gdi/ColorRef.h"

#include <QBrush>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace UI {

// The pop-up that shows the whole text of a list cell too narrow for it, laid over the cell.
// It takes no input: the mouse and keys reach the list below, and the tip hides as soon as the
// mouse leaves the cell or a key or button is pressed.
class CORESTONE_EXPORT CZTitleTip : public QWidget {
    Q_OBJECT
public:
    CZTitleTip();
    ~CZTitleTip() override;

    virtual bool Create(QWidget* parent);
    void SetBkColor(COLORREF colour) { m_crBack = colour; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    // With a brush the tip is filled with the background colour; without, the text goes over
    // the tip's own background.
    void SetBackground(const QBrush& brush) { m_brush = brush; }
    int GetHorzSpace() const { return m_iHorzSpace; }

    // `cell` in the parent's client coordinates; shows only when the text does not fit.
    void Show(QRect cell, const QString& text, int offset);
    void Hide();
    QString shownText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_pParentWnd;
    QRect m_rectHover; // global
    QBrush m_brush;
    COLORREF m_crBack;
    COLORREF m_crText;
    int m_iHorzSpace = 2;
    QString m_text;
};

} // namespace UI
