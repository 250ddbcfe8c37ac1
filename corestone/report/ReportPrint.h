#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/report/HeadFoot.h"
#include "corestone/report/ReportTblCols.h"

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace UI::grid {
struct CPrintInfo;
}

namespace UI {
class CAutoFont;
}

namespace report {

class CPrintCanvas;
class IPrintTblContent;

// The printer of table reports: every page gets the page header and footer, the centred
// title, a ruled grid of 8 mm rows with the column heads, the page's rows and one total row.
// Pages are laid out in 0.01 mm with y up from the top of the printable area. Preview and
// printing run the same steps: BeforePrint, CalPageCount, then OnPrepareDC and OnPrint per
// page, AfterPrint.
class CORESTONE_EXPORT CReportPrint {
public:
    CReportPrint();
    ~CReportPrint();
    CReportPrint(const CReportPrint&) = delete;
    CReportPrint& operator=(const CReportPrint&) = delete;

    // The one printer of the process.
    static CReportPrint* GetObj();

    // Neither the content, the print info nor the canvas is owned; they must outlive the job.
    void BeforePrint(IPrintTblContent* content, const QString& projectPath, UI::grid::CPrintInfo* info, CPrintCanvas* dc);
    void CalPageCount();
    void OnPrepareDC();
    // The print info's current page, in its drawing rectangle.
    void OnPrint();
    void AfterPrint();

    void Load(CReportSettingFile* file);
    void Save(CReportSettingFile* file);
    // The header and footer dialog; true when closed with OK.
    bool PageHeadFootSetting();

    // One cell text, centred vertically; wrapped to two lines when wider than the cell.
    void PrintOneContent(const QRect& cell, const QString& text, int alignment);

    CPageHead& PageHead() { return m_head; }
    CPageFoot& PageFoot() { return m_foot; }
    int RowsPerPage() const { return m_rowsPerPage; }
    // Gives a job laid out before its rows per page back, as another job laid out since
    // (the printer is shared) has left its own.
    void SetRowsPerPage(int rows) { m_rowsPerPage = rows; }

    static constexpr int GetRowHeight() { return 800; }

private:
    static constexpr int GetPrintFixedRowCount() { return 1; }
    int GetPrintTotalRowCount() const;
    IPrintTblContent* GetPtrCurPrintTbl() const { return m_content; }
    int GetRowCount() const;
    int GetTblHeight() const;
    static int GetCurInvalidWidth(const QRect& cell);
    int GetLendWidth(size_t index, int column) const;
    int printedColumnCount() const;
    QString textAt(size_t index) const;
    void DrawCellRightSideLine(const QRect& cell);
    void Print1RowContent(const QRect& cell, const QString& text, int alignment, QSize extent);
    void Print2RowContent(const QRect& cell, const QString& text, int alignment, QSize extent);
    void PrintPageHeader(const QRect& drawRect);
    void PrintTableHeader(const QRect& drawRect);
    void PrintHorLines(const QRect& drawRect);
    void PrintColHead();
    void PrintTableContent(int page);
    void PrintOneRow(unsigned index);
    void PrintTotalRow();

    IPrintTblContent* m_content = nullptr;
    int m_rowsPerPage = 0;
    QRect m_rcHeaderLine;
    QRect m_rcTable;
    int m_lowestLineY = 0;
    QRect m_rcCell;
    int m_colCount = 0;
    std::vector<QString> m_pageTexts;
    std::vector<QString> m_totalTexts;
    const std::vector<QString>* m_printing = nullptr;
    CPrintCanvas* m_dc = nullptr;
    CReportTblCols m_cols;
    std::unique_ptr<UI::CAutoFont> m_titleFont;
    std::unique_ptr<UI::CAutoFont> m_headFootFont;
    std::unique_ptr<UI::CAutoFont> m_contentFont;
    CPageHead m_head;
    CPageFoot m_foot;
};

} // namespace report
