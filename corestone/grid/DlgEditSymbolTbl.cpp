/*
 * Lays out a dialog with a plain text box above a row of OK and Cancel buttons. The widgets end up
 * as children of the dialog, so Qt deletes them with it and the destructor has nothing to free.
 */
#include "corestone/grid/DlgEditSymbolTbl.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"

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
    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(buttons);
    resize(370, 270);
}

CDlgEditSymbolTbl::~CDlgEditSymbolTbl() = default;
