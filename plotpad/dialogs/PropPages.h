#pragma once

#include "platform/gdi/ColorRef.h"

#include <QDialog>
#include <QWidget>

class CColorButton;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;

// A page of the property sheet: it fills its controls from its fields and, on OK, checks
// and takes them back (false keeps the sheet open).
class CPropPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropPage(const QString& title) { setWindowTitle(title); }
    virtual bool UpdateData(bool save) = 0;
};

// Pen width, colour and style of a figure.
class CLinePage : public CPropPage {
    Q_OBJECT
public:
    CLinePage(unsigned width, UI::COLORREF colour, int style);
    bool UpdateData(bool save) override;

    unsigned m_nWidth;
    UI::COLORREF m_crColour;
    int m_nStyle;

    QLineEdit* widthEdit() const { return m_width; }
    QToolButton* spinUp() const { return m_up; }
    QToolButton* spinDown() const { return m_down; }
    CColorButton* colourButton() const { return m_colour; }
    QComboBox* styleBox() const { return m_style; }

private:
    void spin(int step);

    QLineEdit* m_width;
    QToolButton* m_up;
    QToolButton* m_down;
    CColorButton* m_colour;
    QComboBox* m_style;
};

// Name and comment of a variable text.
class CVarPage : public CPropPage {
    Q_OBJECT
public:
    CVarPage(const QString& name, const QString& comment);
    bool UpdateData(bool save) override;

    QString m_strName;
    QString m_strComment;
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* commentEdit() const { return m_comment; }

private:
    QLineEdit* m_name;
    QLineEdit* m_comment;
};

// "属性页": one page, OK and Cancel, no Apply and no Help.
class CPropSheet : public QDialog {
    Q_OBJECT
public:
    // The page stays the caller's.
    explicit CPropSheet(CPropPage& page);
    ~CPropSheet() override;
    void accept() override;

    CPropPage& page() const { return m_page; }

private:
    CPropPage& m_page;
    QTabWidget* m_tabs;
};
