/*
 * Fills the about box in its constructor: a fixed list of module names, the version text handed in
 * by the caller, and two links. The widgets stay reachable through the header's getters, and Qt's
 * parent ownership frees them with the dialog.
 */
#include "merovast/app/AboutDlg.h"

#include "corestone/UI/controls/HyperLink.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace merovast {
namespace {

const char16_t* const kModules[] = {u"钢结构工程量计算", u"参数化构件", u"构件收藏夹", u"报表输出", u"面积周长计算器"};
constexpr char16_t kMail[] = u"mailto:support@merovast.example";
constexpr char16_t kHome[] = u"https://merovast.example/";

} // namespace

CAboutDlg::CAboutDlg(const QString& version, QWidget* parent)
    : QDialog(parent)
    , m_modules(new QListWidget(this))
    , m_version(new QLabel(this))
    , m_mail(new UI::CHyperLink(this))
    , m_home(new UI::CHyperLink(this))
{
    setWindowTitle(QStringLiteral("关于 Merovast"));
    for (const char16_t* name : kModules)
        m_modules->addItem(QString::fromUtf16(name));
    m_version->setText(QStringLiteral("松岚工程量计算软件 Version ") + version);
    // Skips the seven characters of "mailto:", so the label shows the bare address while the URL
    // on the next line keeps the scheme.
    m_mail->setText(QString::fromUtf16(kMail).mid(7));
    m_mail->SetURL(QString::fromUtf16(kMail));
    m_mail->SetUnderline();
    m_home->setText(QString::fromUtf16(kHome));
    m_home->SetURL(QString::fromUtf16(kHome));
    m_home->SetUnderline();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box does not close a dialog by itself; this connection makes OK do it.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_version);
    layout->addWidget(new QLabel(QStringLiteral("已安装的计算模块："), this));
    layout->addWidget(m_modules);
    layout->addWidget(m_mail);
    layout->addWidget(m_home);
    layout->addWidget(buttons);
}

} // namespace merovast
