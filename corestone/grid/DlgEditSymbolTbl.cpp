#include "corestone/grid/DlgEditSymbolTbl.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgEditSymbolTbl::CDlgEditSymbolTbl(QWidget* parent)
    : QDialog(parent)
    , m_pText(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("修改字符表"));
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(buttons);
    resize(370, 270);
}

CDlgEditSymbolTbl::~CDlgEditSymbolTbl() = default;
