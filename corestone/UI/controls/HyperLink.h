#pragma once

#include "corestone/CorestoneExport.h"

#include <QBasicTimer>
#include <QColor>
#include <QCursor>
#include <QLabel>

namespace UI {

// A label that opens its address when clicked, coloured as a link and underlined on hover.
class CORESTONE_EXPORT CHyperLink : public QLabel {
    Q_OBJECT
public:
    enum Underline { ulHover = -1, ulNone = 0, ulAlways = 1 };

    explicit CHyperLink(QWidget* parent = nullptr);
    CHyperLink(const QString& text, const QString& url, QWidget* parent = nullptr);

    void SetURL(const QString& url);
    QString GetURL() const { return m_strURL; }
    // An invalid hover colour takes the system highlight colour.
    void SetColours(const QColor& link, const QColor& visited, const QColor& hover = QColor());
    QColor GetLinkColour() const { return m_crLinkColour; }
    QColor GetVisitedColour() const { return m_crVisitedColour; }
    QColor GetHoverColour() const { return m_crHoverColour; }
    void SetVisited(bool visited = true);
    bool GetVisited() const { return m_bVisited; }
    void SetLinkCursor(const QCursor& cursor);
    QCursor GetLinkCursor() const { return m_hLinkCursor; }
    void SetUnderline(int mode = ulAlways);
    int GetUnderline() const { return m_nUnderline; }
    void SetAutoSize(bool autoSize = true);
    bool GetAutoSize() const { return m_bAdjustToFit; }

    // The colour the text is drawn in now.
    QColor currentColour() const;
    bool isOver() const { return m_bOverControl; }

    // The texts of the opening errors, with the prefix the user sees.
    static QString errorText(int code);

Q_SIGNALS:
    void clicked();

protected:
    // Opens the address; returns above 32 on success, else an error code.
    virtual int GotoURL(const QString& url);
    void ReportError(int code);
    void PositionWindow();

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void init();
    void applyFont(bool underlined);
    void applyColour();
    void onClicked();
    void endHover();

    QColor m_crLinkColour{0, 0, 238};
    QColor m_crVisitedColour{85, 26, 139};
    QColor m_crHoverColour{255, 0, 0};
    bool m_bOverControl = false;
    bool m_bVisited = false;
    int m_nUnderline = ulHover;
    bool m_bAdjustToFit = true;
    QString m_strURL;
    QCursor m_hLinkCursor{Qt::PointingHandCursor};
    QBasicTimer m_hoverTimer; // checks every 100 ms whether the pointer has left
};

} // namespace UI
