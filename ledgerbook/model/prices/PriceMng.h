#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/prices/PriceTable.h"

#include <QString>

namespace prices {

// The information prices of a price file and the prices the user types, which win. The
// user's prices live in memory only; they reach a file through SaveAs.
class LEDGERBOOK_EXPORT CPriceMng {
public:
    static CPriceMng& Singleton();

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

    QString m_fileName;
    CUserPriceTable m_userPrices;
    CInfoPriceTable m_infoPrices;
};

} // namespace prices
