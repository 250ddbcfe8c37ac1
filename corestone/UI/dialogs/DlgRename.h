#pragma once

#include "corestone/CorestoneExport.h"

#include <QDialog>

class QLineEdit;

// Asks for a new name. After DoModal gives IDOK the name holds the text as typed (untrimmed,
// possibly empty).
class CORESTONE_EXPORT CDlgRename : public QDialog {
    Q_OBJECT
public:
    explicit CDlgRename(const QString& name, QWidget* parent = nullptr);
    ~CDlgRename() override;

    // IDOK (1) or IDCANCEL (2).
    int DoModal();
    void accept() override;

    QString m_strName;

private:
    QLineEdit* m_edit;
};
