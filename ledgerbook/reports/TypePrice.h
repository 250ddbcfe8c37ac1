#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "platform/archive/CObject.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {
class CArchive;
}

// A price per component category. No table keeps one; the classes stay readable and writable.
class LEDGERBOOK_EXPORT CTypePrice : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CTypePrice)
public:
    CTypePrice() = default;
    CTypePrice(const QString& name, double price) : m_name(name), m_price(price) {}

    void Serialize(platform::CArchive& ar) override;

    const QString& GetName() const { return m_name; }
    double GetPrice() const { return m_price; }

private:
    QString m_name;
    double m_price = 0.0;
};

class LEDGERBOOK_EXPORT CTypePriceArray : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CTypePriceArray)
public:
    CTypePriceArray() = default;
    CTypePriceArray(const CTypePriceArray&) = delete;
    CTypePriceArray& operator=(const CTypePriceArray&) = delete;
    ~CTypePriceArray() override;

    // Its class record, then the prices; a record of another schema throws
    // std::overflow_error "未知类别价格表格式".
    void Serialize(platform::CArchive& ar) override;

    void Add(std::unique_ptr<CTypePrice> price) { m_prices.push_back(std::move(price)); }
    const std::vector<std::unique_ptr<CTypePrice>>& GetPrices() const { return m_prices; }

private:
    std::vector<std::unique_ptr<CTypePrice>> m_prices;
};
