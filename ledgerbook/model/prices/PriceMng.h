#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "include/IGridMsgRecive.h"
#include "ledgerbook/model/prices/PriceTable.h"
#include "ledgerbook/reports/ItemCollector.h"

#include <QString>

namespace prices {

// The box of the price page that names the price file.
class LEDGERBOOK_EXPORT IPriceFileBox {
public:
    virtual ~IPriceFileBox();
    virtual void SetWindowText(const QString& text) = 0;
};

// The price grid as the manager fills it: the item collector writes numbers, names and
// default price units through the grid's item interfaces; the manager writes the prices.
// Column 1 holds the item's text (the key of both tables), column 2 the user's price and
// column 4 the information price.
class LEDGERBOOK_EXPORT IPriceGrid : public report::IGrid4PrjItemNames {
public:
    // Rows, the heading row included.
    virtual int GetRowCount() const = 0;
    virtual QString GetItemText(int row, int col) const = 0;
    virtual void SetItemText(int row, int col, const QString& text) = 0;
    virtual void RedrawCell(int row, int col) = 0;
    virtual void AutoSizeRows() = 0;
    // The receiver of the cells the user changes.
    virtual void SetMsgReceiver(IGridMsgRecive* receiver) = 0;
};

// The information prices of a price file and the prices the user types, which win. The
// user's prices live in memory only; they reach a file through SaveAs.
class LEDGERBOOK_EXPORT CPriceMng {
public:
    static CPriceMng& Singleton();

    // Shows the file name and one row per item of the project with both prices; from then on
    // the user's edits of column 2 reach the user's prices. The item collector of registry
    // slot 10 gathers the items (an empty slot throws the registry's exception).
    void Init(IPriceFileBox* fileBox, IPriceGrid* grid);

    // The loaded file, or "信息价/默认.csv" of the program folder before one was loaded.
    QString GetFileName() const;
    // The file box: " " and the file name, followed by "(未找到！)" when there is no such file.
    QString GetFileBoxText() const;
    // Reads the file's prices in place of the current ones; false (nothing changed) when it
    // cannot be opened.
    bool SetPriceFileName(const QString& path);
    // The price file the user picks; empty when cancelled.
    QString ShowChangePriceFileDlg() const;
    // Saves the information prices with the user's applied to a file the user names, and
    // tells the user how it went.
    void SaveAs() const;
    // The same to a given path; false when nothing was written.
    bool SaveTo(const QString& path) const;

    // The user's price of the item typed into the price column: an empty text removes it,
    // any other the number it starts with. Answers the column's new text.
    QString ChangeUserPrice(const QString& name, const QString& text);

    const CUserPriceTable& GetUserPrices() const { return m_userPrices; }
    const CInfoPriceTable& GetInfoPrices() const { return m_infoPrices; }

    // Back to no file and no prices.
    void Reset();

private:
    CPriceMng();

    // Edits of the price column: the text becomes the user's price of the row's item.
    class CGridReceiver final : public IGridMsgRecive {
    public:
        explicit CGridReceiver(CPriceMng& manager) : m_manager(manager) {}
        void CreateNewRow() override {}
        void CellChange(UI::CTallysheetCtrl* grid, int row, int col, int item, int subRow,
                        const QString& text) override;
        // The grid that Init filled last; the one whose edits come in.
        IPriceGrid* m_grid = nullptr;

    private:
        CPriceMng& m_manager;
    };

    QString m_fileName;
    CUserPriceTable m_userPrices;
    CGridReceiver m_receiver {*this};
    CInfoPriceTable m_infoPrices;
};

} // namespace prices
