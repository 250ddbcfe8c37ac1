#pragma once

#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/StatTblBase.h"

#include "ironcat/model/StatType.h"

// An item sink that keeps the texts and the amount of the record being reported; a text stays
// until its setter is called again, so a record takes whatever was set last.
class LEDGERBOOK_EXPORT CItemRecordSink : public IItemSink {
public:
    void SetType(const QString& type) override { m_type = type; }
    void SetSpec(const QString& spec) override { m_spec = spec; }
    void SetGrade(const QString& grade) override { m_grade = grade; }
    void SetAmount(const CStatTypeAmount& amount) override { m_amount = amount; }

protected:
    QString m_type, m_spec, m_grade;
    CStatTypeAmount m_amount;
};

// The base of the three summary tables: item-pass tables without total rows.
class LEDGERBOOK_EXPORT CGroupTotalTbl : public CStatTblBase, protected CItemRecordSink {
public:
    int GetTotalRowCount() override { return 0; }
    int GetImage() const override { return 4; }
};
