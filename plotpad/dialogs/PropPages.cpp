/*
 * Edits a figure's or variable's properties through pages that copy between plain fields and
 * controls, hosted in a one-tab sheet. UpdateData(false) fills the controls at the end of each
 * page's constructor; the sheet's OK calls UpdateData(true), and only a true result closes it. The
 * caller creates the page, runs the sheet on it and reads the page's fields afterwards, so the
 * page has to outlive the sheet.
 */
#include "plotpad/dialogs/PropPages.h"

#include "plotpad/dialogs/ObjDialogs.h"
#include "plotpad/widgets/ColorButton.h"
#include "plotpad/widgets/ColorPopup.h"

#include "platform/msgbox/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The spin's arrows go no further than this; a typed width may go up to kMaxWidth.
constexpr int kSpinMax = 10;
constexpr unsigned kMinWidth = 1, kMaxWidth = 20;
} // namespace

CLinePage::CLinePage(unsigned width, UI::COLORREF colour, int style)
    : CPropPage(QStringLiteral("线的属性 "))
    , m_nWidth(width)
    , m_crColour(colour)
    , m_nStyle(style)
    , m_width(new QLineEdit(this))
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
    , m_colour(new CColorButton(this))
    , m_style(new QComboBox(this))
{
    m_width->setObjectName(QStringLiteral("1007"));
    m_colour->setObjectName(QStringLiteral("1006"));
    m_colour->SetControlId(1006);
    m_style->setObjectName(QStringLiteral("1008"));
    // The item index is stored as the style itself, 0 for continuous and 1 for dashed, so the
    // order of these items must not change.
    m_style->addItem(QStringLiteral("连续线"));
    m_style->addItem(QStringLiteral("虚线"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { spin(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { spin(-1); });

    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_width);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    widthRow->addLayout(arrows);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("线宽:"), widthRow);
    form->addRow(QStringLiteral("颜色:"), m_colour);
    form->addRow(QStringLiteral("线型:"), m_style);
    // Comes last because selecting the style needs the combo box items to be there already.
    UpdateData(false);
}

// Changes the text alone; m_nWidth waits for UpdateData(true). Text that is no integer counts as
// 1, so the up arrow then gives 2. A typed 15 becomes 10 on either arrow, since both 16 and 14 are
// clamped to kSpinMax.
void CLinePage::spin(int step)
{
    bool ok = false;
    const int current = m_width->text().trimmed().toInt(&ok);
    const int next = std::clamp((ok ? current : 1) + step, 1, kSpinMax);
    m_width->setText(QString::number(next));
}

bool CLinePage::UpdateData(bool save)
{
    if (!save) {
        m_width->setText(QString::number(m_nWidth));
        DDX_ColorButton(false, *m_colour, m_crColour);
        // A style the list lacks shows no item and stays as it is unless one is picked.
        m_style->setCurrentIndex(m_nStyle >= 0 && m_nStyle < m_style->count() ? m_nStyle : -1);
        return true;
    }
    bool ok = false;
    const unsigned width = m_width->text().trimmed().toUInt(&ok);
    // Checked before any field is written, so a refused width leaves colour and style untouched
    // too. An empty text, "abc" or "-3" fails the unsigned conversion and gets the integer
    // message; 0 or 25 converts and gets the range message.
    if (!ok || width < kMinWidth || width > kMaxWidth) {
        const QString text = ok ? QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(kMinWidth).arg(kMaxWidth)
                                : QStringLiteral("请输入一个整数。");
        platform::messageBox(text, {}, platform::MB_OK | platform::MB_ICONWARNING, this);
        m_width->setFocus();
        m_width->selectAll();
        return false;
    }
    m_nWidth = width;
    DDX_ColorButton(true, *m_colour, m_crColour);
    if (m_style->currentIndex() >= 0)
        m_nStyle = m_style->currentIndex();
    return true;
}

CVarPage::CVarPage(const QString& name, const QString& comment)
    : CPropPage(QStringLiteral("变量"))
    , m_strName(name)
    , m_strComment(comment)
    , m_name(new QLineEdit(this))
    , m_comment(new QLineEdit(this))
{
    m_name->setObjectName(QStringLiteral("1002"));
    m_comment->setObjectName(QStringLiteral("1003"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("名称(&N):"), m_name);
    form->addRow(QStringLiteral("注释(&M):"), m_comment);
    UpdateData(false);
}

// Takes whatever was typed, empty names included, so this page never holds the sheet open.
bool CVarPage::UpdateData(bool save)
{
    if (save) {
        m_strName = m_name->text();
        m_strComment = m_comment->text();
    } else {
        m_name->setText(m_strName);
        m_comment->setText(m_strComment);
    }
    return true;
}

CPropSheet::CPropSheet(CPropPage& page) : m_page(page), m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("属性页"));
    // addTab reparents the page into the tab widget, which the destructor has to undo.
    m_tabs->addTab(&page, page.windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(makeOkCancel(*this));
}

void CPropSheet::accept()
{
    if (m_page.UpdateData(true))
        QDialog::accept();
}

// removeTab takes the page off the tab bar but leaves it a child inside the tab widget. Without
// the cleared parent, the QDialog base would delete the caller's page along with its own children.
CPropSheet::~CPropSheet()
{
    m_tabs->removeTab(0);
    m_page.setParent(nullptr);
}
