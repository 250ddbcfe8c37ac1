#pragma once

#include <QDialog>

class QLineEdit;

// The text of a text object; an empty text is refused without a message.
class CDlgEditText : public QDialog {
    Q_OBJECT
public:
    explicit CDlgEditText(QWidget* parent = nullptr);
    void SetText(const QString& text);
    void accept() override;

    QString m_strText;
    QLineEdit* edit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

// The value a host's user types for a variable; only numbers are accepted.
class CDlgEditVal : public QDialog {
    Q_OBJECT
public:
    explicit CDlgEditVal(double value, QWidget* parent = nullptr);
    void accept() override;

    double m_dValue;
    QLineEdit* edit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

// OK and Cancel under a form, as the small dialogs have them.
QWidget* makeOkCancel(QDialog& dialog);
