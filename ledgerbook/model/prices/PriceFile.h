#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/prices/PriceTable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace prices {

// The price file: CP936 text, one "name,price,," line per entry, CR LF. A name holding a
// comma or a double quote is written in double quotes with inner quotes doubled; every
// other line keeps the plain form.
class LEDGERBOOK_EXPORT CPriceFile {
public:
    // The entries of the file's bytes in line order; lines with fewer than two fields are
    // skipped and a price that is not a number reads 0.
    static std::vector<PriceEntry> Parse(const QByteArray& bytes);
    // Nothing when the file cannot be opened.
    static std::optional<std::vector<PriceEntry>> Read(const QString& path);

    // The bytes of the table; a name that CP936 cannot hold makes it fail with the reason.
    static bool Format(const CPriceTable& table, QByteArray* bytes, QString* error);
    // Writes the table through the file replacer, so a failure leaves an existing file as it
    // was; `error` says why in words for the user.
    static bool Write(const QString& path, const CPriceTable& table, QString* error);
};

} // namespace prices
