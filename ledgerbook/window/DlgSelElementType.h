#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QDialog>

class QListWidget;

// "构件类型选择": one of the component categories of the library's category files.
class LEDGERBOOK_EXPORT CDlgSelElementType : public QDialog {
    Q_OBJECT
public:
    // Selects the category equal to `current`, else the first.
    explicit CDlgSelElementType(const QString& current, QWidget* parent = nullptr);
    ~CDlgSelElementType() override;

    // After OK: the chosen category.
    QString GetType() const { return m_type; }
    QListWidget* list() const { return m_list; }

    // Without a selection the dialog stays open.
    void accept() override;

private:
    QListWidget* m_list;
    QString m_type;
};
