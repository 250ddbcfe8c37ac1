/*
 * Replaces the printing canvas and the table content of a report with two recording objects, so
 * that report code can run without a printer and its drawing can be compared with exact numbers.
 * The canvas keeps the font and alignment last set and copies them into each text it records, so
 * what a record holds depends on the order of calls. The table hands out the cells a test stored
 * in its public fields and logs each range of rows asked for.
 */
#pragma once

#include "corestone/UI/gdi/AutoFont.h"
#include "corestone/report/PrintCanvas.h"
#include "corestone/report/ReportTblCols.h"
#include "include/IPrintTblContent.h"

#include <QSize>
#include <QString>
#include <cstdlib>
#include <vector>

namespace reporttest {

struct Line {
    int x1, y1, x2, y2;
    // Compares the ends in order: a line from 0,0 to 10,0 does not equal the same line drawn from
    // 10,0 to 0,0.
    friend bool operator==(const Line&, const Line&) = default;
};

struct Text {
    int x, y;
    QString text;
    unsigned align;
    QString face;
    int height;
    bool italic;
};

// Records what is drawn, in logical units. Every character is `charWidth` wide and a text
// is as high as the selected font.
class RecordingCanvas : public report::CPrintCanvas {
public:
    bool IsPrinting() const override { return printing; }
    int SetMapMode(int mode) override
    {
        const int previous = mapMode;
        mapMode = mode;
        return previous;
    }
    int GetVertSize() const override { return vertSize; }
    void SelectFont(const UI::CAutoFont& f) override { font = f.GetLogFont(); }
    QSize GetTextExtent(const QString& text) const override
    {
        // LOGFONT heights may be negative, hence the abs: three characters at lfHeight -40 measure
        // 300 x 40 with the default charWidth.
        return QSize(static_cast<int>(text.size()) * charWidth, std::abs(font.lfHeight));
    }
    unsigned SetTextAlign(unsigned a) override
    {
        const unsigned previous = align;
        align = a;
        return previous;
    }
    void TextOut(int x, int y, const QString& text) override
    {
        // The height goes in with its sign, unlike in GetTextExtent.
        texts.push_back({x, y, text, align, font.lfFaceName, font.lfHeight, font.lfItalic != 0});
    }
    // Inside the class this name hides the struct Line, which is why the struct is written
    // reporttest::Line here.
    void Line(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }

    // Gives the first match in drawing order. The pointer goes into `texts`, so a later TextOut or
    // clear() can invalidate it.
    const Text* find(const QString& text) const
    {
        for (const Text& t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }
    int count(const reporttest::Line& line) const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l == line ? 1 : 0;
        return n;
    }
    // Drops the records but keeps font, alignment and map mode, which carry over to the next
    // drawing.
    void clear()
    {
        lines.clear();
        texts.clear();
    }

    bool printing = true;
    int mapMode = report::MM_TEXT;
    int vertSize = 287;
    int charWidth = 100;
    unsigned align = report::TA_LEFT;
    UI::LOGFONTW font;
    std::vector<reporttest::Line> lines;
    std::vector<Text> texts;
};

// A table of `rows` rows of texts given by a function, with the columns given.
class FakeTable : public report::IPrintTblContent {
public:
    void Reserved(int) override {}
    void SelectTbl(int) override {}
    QString GetTitle() override { return title; }
    void GetCols(report::CReportTblCols* c) override
    {
        for (const auto& col : cols)
            c->m_cols.push_back(col);
    }
    int GetTotalRowCount() override { return totalRows; }
    void GetRows(int first, int last, std::vector<QString>* out, std::vector<QString>* totalsOut) override
    {
        calls.push_back({first, last});
        // The range is half open and cut at the last row. Cells are appended in one flat list, so
        // the reader needs the column count to find the rows again.
        for (int r = first; r < last && r < static_cast<int>(rows.size()); ++r) {
            for (const QString& cell : rows[static_cast<size_t>(r)])
                out->push_back(cell);
        }
        // With 5 rows, the range 0 to 3 gets pageTotals and 3 to 6 gets finalTotals.
        const bool lastPage = last >= static_cast<int>(rows.size());
        for (const QString& cell : lastPage ? finalTotals : pageTotals)
            totalsOut->push_back(cell);
    }
    int GetRowCount() override { return static_cast<int>(rows.size()); }
    int GetColCount() override { return colCount >= 0 ? colCount : static_cast<int>(cols.size()); }

    QString title = QStringLiteral("钢材汇总表");
    std::vector<report::TblCol> cols;
    std::vector<std::vector<QString>> rows;
    std::vector<QString> pageTotals;
    std::vector<QString> finalTotals;
    int totalRows = 1;
    int colCount = -1; // -1: as many as the columns
    std::vector<std::pair<int, int>> calls;
};

} // namespace reporttest
