#pragma once

#include "platform/gdi/ColorRef.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class CColorButton;

// The grid of 40 named colours with the "Automatic" box above and the "More Colors..." box
// below, opened under a colour button. It ends on a click, Enter, Space or Escape, or a
// click outside, tells the button, and deletes itself.
class CColorPopup : public QWidget {
    Q_OBJECT
public:
    enum { kColours = 40, kColumns = 8, kCustomBox = -2, kDefaultBox = -3, kNone = -1 };

    CColorPopup(QPoint at, UI::COLORREF colour, CColorButton* button, const QString& defaultText,
        const QString& customText);
    ~CColorPopup() override;

    static UI::COLORREF tableColour(int index);
    static QString tableName(int index);

    int chosenCell() const { return m_nChosen; }
    int hoveredCell() const { return m_nHovered; }
    UI::COLORREF chosenColour() const { return m_crChosen; }
    QRect cellRect(int cell) const;
    // The cell under a client point, or kNone.
    int cellAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layoutBoxes(QPoint at);
    void changeHovered(int cell);
    void end(int message);
    void drawCell(QPainter& p, int cell);
    void drawTextBox(QPainter& p, int cell);

    int m_nRows;
    int m_nBoxSize = 18;
    int m_nMargin = 2;
    int m_nHovered = kNone;
    int m_nChosen = kNone;
    QString m_strDefaultText;
    QString m_strCustomText;
    QRect m_customRect;
    QRect m_defaultRect;
    UI::COLORREF m_crInitial;
    UI::COLORREF m_crChosen;
    QPointer<CColorButton> m_button;
    bool m_bEnded = false;
};
