#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

// The reverse lookup "子目反查对话框": the project's sub-items, and for the chosen one the
// components that contain it. Modeless.
class CDlgSeekFind : public QDialog {
    Q_OBJECT
public:
    // Collects the sub-items at once.
    explicit CDlgSeekFind(QWidget* parent = nullptr);
    ~CDlgSeekFind() override;

    // 开始查找.
    void OnFind();

    QListWidget* ItemList() const { return m_items; }
    QListWidget* FoundList() const { return m_found; }
    QLineEdit* Summary() const { return m_summary; }
    QPushButton* FindButton() const { return m_find; }

private:
    QListWidget* m_items;
    QListWidget* m_found;
    QLineEdit* m_summary;
    QPushButton* m_find;
};

namespace merovast {
// Command 32816 子目反查: a new lookup over the frame, centred, shown without taking the focus;
// it deletes itself when closed.
CDlgSeekFind* ShowSeekFindDlg(QWidget* frame);
} // namespace merovast
