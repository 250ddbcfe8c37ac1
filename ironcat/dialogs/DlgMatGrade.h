/*
 * A dialog whose edits hold all its state: start texts go in through the constructor, and the
 * getters return what the edits contain at the time of the call.
 */
#pragma once

#include "ironcat/IroncatExport.h"

#include <QDialog>

class QLineEdit;

// "材质或其他分类": the name and code of a new grade.
class IRONCAT_EXPORT CDlgMatGrade : public QDialog {
    Q_OBJECT
public:
    explicit CDlgMatGrade(QWidget* parent = nullptr, const QString& name = {}, const QString& code = {});
    ~CDlgMatGrade() override;

    QString GetName() const;
    QString GetCode() const;

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* codeEdit() const { return m_code; }

    void accept() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_code;
};
