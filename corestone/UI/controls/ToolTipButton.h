#pragma once

#include "corestone/CorestoneExport.h"

#include <QImage>
#include <QPushButton>

namespace UI {

// A button with a tool tip that can be switched off without losing its text.
class CORESTONE_EXPORT CToolTipButton : public QPushButton {
    Q_OBJECT
public:
    explicit CToolTipButton(QWidget* parent = nullptr);

    // Nothing for a null text.
    void SetToolTipText(const QString* text, bool activate = true);
    void InitToolTip();

    QString toolTipText() const { return m_toolTipText; }
    bool isToolTipActive() const { return m_toolTipActive; }

private:
    QString m_toolTipText;
    bool m_toolTipCreated = false;
    bool m_toolTipActive = false;
};

// A button drawn from a strip of four equal images: normal, pressed, hovered, disabled.
class CORESTONE_EXPORT CToolTipRessourceButton : public CToolTipButton {
    Q_OBJECT
public:
    explicit CToolTipRessourceButton(QWidget* parent = nullptr);

    // Loads the strip (a file or a Qt resource path), turns its light grey into the button
    // face and sizes the button to one image. False when the image cannot be read.
    bool LoadBitmap(const QString& path);
    bool LoadBitmap(const QImage& strip);

    // Index of the image shown now: 3 disabled, 1 pressed, 2 hovered, else 0.
    int currentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage m_bitmap;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    bool m_hover = false;
};

// Turns every pixel of grey (192, 192, 192) into the button face colour; returns that colour.
CORESTONE_EXPORT QColor ReplaceBackgroundColor(QImage* bitmap);

// Cuts a tool-bar strip into 16 x 15 images, grey 192 made the button face and black transparent.
CORESTONE_EXPORT QList<QPixmap> MakeToolbarImageList(const QImage& strip);

} // namespace UI
