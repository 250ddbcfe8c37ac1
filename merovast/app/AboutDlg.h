#pragma once

#include <QDialog>

class QListWidget;
class QLabel;

namespace UI {
class CHyperLink;
}

namespace merovast {

// "关于 Merovast": the installed calculation modules, the program's name and version, and the
// maker's e-mail and home page.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(const QString& version, QWidget* parent = nullptr);

    QListWidget* GetModuleList() const { return m_modules; }
    QLabel* GetVersionText() const { return m_version; }
    UI::CHyperLink* GetMailLink() const { return m_mail; }
    UI::CHyperLink* GetHomeLink() const { return m_home; }

private:
    QListWidget* m_modules;
    QLabel* m_version;
    UI::CHyperLink* m_mail;
    UI::CHyperLink* m_home;
};

} // namespace merovast
