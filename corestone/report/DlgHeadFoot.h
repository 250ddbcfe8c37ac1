#pragma once

#include "corestone/CorestoneExport.h"

#include <QDialog>
#include <array>

class QLineEdit;

namespace report {

class CPageHead;
class CPageFoot;
class CHeadFootItem;

// "页眉和页脚": the six texts of the page header and footer. OK takes the texts as typed;
// Cancel leaves them unchanged.
class CORESTONE_EXPORT CDlgHeadFoot : public QDialog {
    Q_OBJECT
public:
    // Neither band is owned.
    CDlgHeadFoot(CPageHead* head, CPageFoot* foot, QWidget* parent = nullptr);
    ~CDlgHeadFoot() override;

    void accept() override;

private:
    void exchange(bool toWindow);

    // Header left, middle, right, then footer left, middle, right.
    std::array<CHeadFootItem*, 6> m_items {};
    std::array<QLineEdit*, 6> m_edits {};
};

} // namespace report
