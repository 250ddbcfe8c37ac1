#pragma once

#include "ledgerbook/model/prices/PriceMng.h"

#include <QDialog>
#include <QWidget>

#include <memory>

class CMatPriceGrid;
class QLineEdit;
class QPushButton;

// The page "工程中人材机价格": the price file in use and the price grid of the project's items.
class CPageEditMatPrice : public QWidget, private prices::IPriceFileBox {
    Q_OBJECT
public:
    explicit CPageEditMatPrice(QWidget* parent = nullptr);
    ~CPageEditMatPrice() override;

    // Fills the file box and the grid from the price manager and the project's items.
    void InitPrices();
    // 重新导入.
    void OnReload();
    // 导入其他....
    void OnImportOther();
    // 另存为信息价文件....
    void OnSaveAs();
    // Leaving the page: an open cell edit ends first.
    void OnLeave();

    CMatPriceGrid* Grid() const { return m_grid; }
    QLineEdit* FileBox() const { return m_fileBox; }

private:
    class GridAccess;

    void SetWindowText(const QString& text) override;

    QLineEdit* m_fileBox;
    CMatPriceGrid* m_grid;
    std::unique_ptr<GridAccess> m_gridAccess;
};

// The price sheet: one page, and "返回" to leave.
class CMyReturnSheet : public QDialog {
    Q_OBJECT
public:
    explicit CMyReturnSheet(QWidget* parent = nullptr);
    ~CMyReturnSheet() override;

    CPageEditMatPrice* Page() const { return m_page; }
    void reject() override;

private:
    CPageEditMatPrice* m_page;
};

namespace merovast {
// Command 32838 工程中人材机价格 (kept disabled by the frame): the price sheet, modal.
int ShowPriceSheet(QWidget* parent);
} // namespace merovast
