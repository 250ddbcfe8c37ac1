/*
 * Checks that a price array comes back from an archive with its names and prices, that its bytes
 * start with a fixed layout, and that a changed schema number is refused with an exception.
 */
#include "LedgerbookTestSupport.h"
#include "ledgerbook/reports/TypePrice.h"
#include "platform/archive/CArchive.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

TEST(TypePrices, StoreAndReadBackAndRefuseAnUnknownSchema)
{
    CTypePriceArray prices;
    prices.Add(std::make_unique<CTypePrice>(u"梁"_s, 12.5));
    prices.Add(std::make_unique<CTypePrice>(u"柱"_s, 3));
    const QByteArray bytes = ledgertest::storeBytes([&](platform::CArchive& ar) { prices.Serialize(ar); });
    // Class record of the array (schema 1), two elements, the first a new class, the second a
    // back reference to it.
    const QByteArray head = ledgertest::word(0xFFFF) + ledgertest::word(1) + ledgertest::word(15) + "CTypePriceArray" +
                            ledgertest::word(2) + ledgertest::word(0xFFFF) + ledgertest::word(1) + ledgertest::word(10) +
                            "CTypePrice" + ledgertest::text(u"梁"_s) + ledgertest::real(12.5);
    // Compares the start only; the second element is checked by reading it back below.
    EXPECT_TRUE(bytes.startsWith(head));

    CTypePriceArray read;
    EXPECT_EQ(ledgertest::loadBytes(bytes, [&](platform::CArchive& ar) { read.Serialize(ar); }), 0u);
    ASSERT_EQ(read.GetPrices().size(), 2u);
    EXPECT_EQ(read.GetPrices()[1]->GetName(), u"柱"_s);
    EXPECT_EQ(read.GetPrices()[1]->GetPrice(), 3.0);

    QByteArray schema2 = bytes;
    // Bytes 0 and 1 are the 0xFFFF mark, so byte 2 is the low byte of the array's schema: 1
    // becomes 2 and the rest stays valid.
    schema2[2] = 2;
    CTypePriceArray refused;
    try {
        ledgertest::loadBytes(schema2, [&](platform::CArchive& ar) { refused.Serialize(ar); });
        // Reached only if the load did not throw.
        ADD_FAILURE() << "schema 2 was read";
    } catch (const std::overflow_error& error) {
        EXPECT_STREQ(error.what(), "未知类别价格表格式");
    }
}
