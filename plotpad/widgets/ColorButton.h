#pragma once

#include "platform/gdi/ColorRef.h"

#include <QPointer>
#include <QPushButton>

class CColorPopup;

// The notifications of the colour button, with their message numbers.
enum ColorNotify : int {
    WM_COLOR_SELCHANGE = 2025,
    WM_COLOR_DROPDOWN = 2026,
    WM_COLOR_CLOSEUP = 2027,
    WM_COLOR_SELENDOK = 2028,
    WM_COLOR_SELENDCANCEL = 2029,
};

// A push button showing its colour as a filled box with a drop-down arrow; a click opens
// the colour pop-up under it. Each step reaches the parent through colorNotify.
class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    UI::COLORREF GetColor() const { return m_crColour; }
    void SetColor(UI::COLORREF colour);
    UI::COLORREF defaultColor() const { return m_crDefault; }
    void SetControlId(int id) { m_nId = id; }
    int controlId() const { return m_nId; }
    void SetTrackSelection(bool track) { m_bTrackSelection = track; }
    void SetDefaultText(const QString& text) { m_strDefaultText = text; }
    void SetCustomText(const QString& text) { m_strCustomText = text; }
    bool isPopupActive() const { return m_bPopupActive; }
    CColorPopup* popup() const;

    // A message of the pop-up.
    void popupMessage(int message, UI::COLORREF colour);

Q_SIGNALS:
    void colorNotify(int code, UI::COLORREF colour, int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openPopup();

    UI::COLORREF m_crColour = UI::CLR_DEFAULT;
    UI::COLORREF m_crDefault;
    QString m_strDefaultText;
    QString m_strCustomText;
    bool m_bPopupActive = false;
    bool m_bTrackSelection = false;
    int m_nId = 0;
    QPointer<CColorPopup> m_popup;
};

// DDX_ColorButton: saving takes the button's colour, loading gives it the value.
void DDX_ColorButton(bool saving, CColorButton& button, UI::COLORREF& colour);
