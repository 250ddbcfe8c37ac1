/*
 * Declares a push button that keeps its own text, colours and drawing state and paints itself from
 * them. The protected mouse handlers change the state, and the public getters let a clicked
 * handler see which part was used.
 */
#pragma once

#include "corestone/CorestoneExport.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>

class QMenu;

namespace UI {

// A split button: the text part clicks, the arrow part drops a menu.
class CORESTONE_EXPORT CMenuButton : public QPushButton {
    Q_OBJECT
public:
    enum State { Normal = 0, Hovered = 1, TextPressed = 2, ArrowPressed = 3 };

    explicit CMenuButton(QWidget* parent = nullptr);

    // The menu the arrow drops (borrowed; null for none).
    void SetMenu(QMenu* menu);
    // Stored apart from QPushButton::text(), which this call leaves unchanged; painting uses
    // m_text.
    void SetText(const QString& text) { m_text = text; }
    void SetForeColor(const QColor& color);
    void SetBkColor(const QColor& color);
    // True from a press on the text part until the arrow is pressed or the pointer is dragged off
    // the button. A release does not clear it.
    bool isClick() const { return m_bTextPressed; }

    int drawState() const { return m_state; }
    QRect textPart() const;
    QRect arrowPart() const;
    bool isMenuShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawButton(QPainter& painter);
    void hideMenu();

    int m_state = Normal;
    bool m_bTextPressed = false;
    QString m_text;
    QColor m_foreColor = Qt::black;
    // Taken from the palette in the constructor, so a later palette change does not alter it,
    // while the edge colours are read at each paint.
    QColor m_backColor;
    // Becomes null by itself when the menu is destroyed elsewhere.
    QPointer<QMenu> m_menu;
};

} // namespace UI
