#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// "参数构件选择": the element template a parametric component is made from.
class LEDGERBOOK_EXPORT CDlgSelParamElement : public QDialog {
    Q_OBJECT
public:
    // The first name is selected; without names OK is disabled.
    explicit CDlgSelParamElement(const QStringList& names, QWidget* parent = nullptr);
    ~CDlgSelParamElement() override;

    // After OK: the chosen name.
    QString GetName() const { return m_name; }
    QListWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }

    // Without a selection the user is told to pick one and the dialog stays open.
    void accept() override;

private:
    QListWidget* m_list;
    QPushButton* m_ok;
    QString m_name;
};
