#pragma once

#include <QDialog>

class QCheckBox;

// The options dialog "选项": whether calculation items show their further rows. Every click
// is stored at once.
class CDlgOption : public QDialog {
    Q_OBJECT
public:
    explicit CDlgOption(QWidget* parent = nullptr);
    ~CDlgOption() override;

    QCheckBox* ShowOtherRowBox() const { return m_showOtherRow; }

private:
    QCheckBox* m_showOtherRow;
};

namespace merovast {
// Command 32861 选项: the options dialog, modal.
int ShowOptionDlg(QWidget* parent);
} // namespace merovast
