#pragma once

#include "tallysheet/TallysheetExport.h"

#include <QString>
#include <vector>

class QWidget;

// Gives the candidate lines of a tip list for the text typed so far. A line reads
// "<key> ... <value>": choosing it puts the part after its last space into the cell.
class TALLYSHEET_EXPORT CShowTipText {
public:
    CShowTipText();
    virtual ~CShowTipText();
    CShowTipText(const CShowTipText&);
    CShowTipText& operator=(const CShowTipText&);

    virtual void FillTipLines(std::vector<QString>& lines) = 0;
    virtual void FillTipSymbols(std::vector<QString>& lines) = 0;
    // Lets the user add an entry; its text, or empty when nothing was added.
    virtual QString AddByDialog(QWidget* parent) = 0;

    void SetImpString(const QString& text) { m_impString = text; }
    const QString& GetImpString() const { return m_impString; }
    // Context of the typed text, such as the section type of the row.
    void SetImpStringExtra(const QString& text) { m_impStringExtra = text; }
    const QString& GetImpStringExtra() const { return m_impStringExtra; }

    // The provider used when none is set: no lines, adds nothing.
    static CShowTipText& Empty();

protected:
    QString m_impString;
    QString m_impStringExtra;

private:
    void SetSelString(const QString& text) { m_selString = text; }
    const QString& GetSelString() const { return m_selString; }

    QString m_selString;
};
