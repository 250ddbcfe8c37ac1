// Sorting rows by a column, saving all texts to a delimited file and reading one back.
#include "corestone/grid/GridCtrl.h"

#include "platform/file/FileReplacer.h"
#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

namespace UI::grid {

bool CGridCtrl::SortTextItems(int col, bool ascending, LPARAM data)
{
    return SortItems(pfnCellTextCompare, col, ascending, data);
}

bool CGridCtrl::SortItems(int col, bool ascending, LPARAM data)
{
    return SortItems(m_pfnCompare ? m_pfnCompare : pfnCellTextCompare, col, ascending, data);
}

bool CGridCtrl::SortItems(PFNLVCOMPARE compare, int col, bool ascending, LPARAM data)
{
    SetSortColumn(col);
    m_bAscending = ascending;
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    return SortItems(compare, col, ascending, data, m_nFixedRows, -1);
}

// Rows are reordered as a whole (cells of every column and the height together). The order is
// stable, so rows with equal keys keep their order and sorting twice changes nothing more.
bool CGridCtrl::SortItems(PFNLVCOMPARE compare, int col, bool ascending, LPARAM data, int low, int high)
{
    // Virtual grids hold no rows of their own to reorder.
    if (m_bVirtualMode || !compare || col < 0 || col >= m_nCols)
        return false;
    if (high == -1)
        high = m_nRows - 1;
    if (low < 0 || high >= m_nRows || low >= high)
        return false;

    std::vector<int> order;
    order.reserve(static_cast<size_t>(high - low + 1));
    for (int row = low; row <= high; ++row)
        order.push_back(row);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const LPARAM cellA = reinterpret_cast<LPARAM>(GetCell(a, col));
        const LPARAM cellB = reinterpret_cast<LPARAM>(GetCell(b, col));
        const int result = compare(cellA, cellB, data);
        return ascending ? result < 0 : result > 0;
    });

    std::vector<RowCells> rows;
    std::vector<unsigned> heights;
    for (int row : order) {
        rows.push_back(std::move(m_RowData[static_cast<size_t>(row)]));
        heights.push_back(m_arRowHeights.entry(static_cast<size_t>(row))); // a row waiting to be sized goes on waiting
    }
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const int row = low + i;
        m_RowData[static_cast<size_t>(row)] = std::move(rows[static_cast<size_t>(i)]);
        m_arRowHeights.setEntry(static_cast<size_t>(row), heights[static_cast<size_t>(i)]);
        for (int c = 0; c < m_nCols; ++c)
            if (c < static_cast<int>(m_RowData[static_cast<size_t>(row)].cells.size()))
                if (CGridCellBase* cell = m_RowData[static_cast<size_t>(row)].cells[static_cast<size_t>(c)])
                    cell->SetCoords(row, c);
    }
    return true;
}

namespace {

// A cell text in a saved line: the delimiter, quotes and line breaks inside it are kept by
// quoting the field, doubling its quotes.
QString quoteField(const QString& text, QChar delimiter)
{
    if (!text.contains(delimiter) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Splits one record of a saved file into its fields; a quoted field may hold line breaks, so
// more lines are taken from the stream while a quote is open. False at the end of the stream.
bool readRecord(QTextStream& in, QChar delimiter, QStringList* fields)
{
    fields->clear();
    if (in.atEnd())
        return false;
    QString line = in.readLine();
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0;; ++i) {
        if (i >= line.size()) {
            if (quoted && !in.atEnd()) {
                field += u'\n';
                line = in.readLine();
                i = -1;
                continue;
            }
            fields->append(field);
            return true;
        }
        const QChar ch = line[i];
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == delimiter) {
            fields->append(field);
            field.clear();
            wasQuoted = false;
        } else if (ch == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else {
            field += ch;
        }
    }
}

} // namespace

bool CGridCtrl::Save(const QString& fileName, QChar delimiter)
{
    QString text;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            text += quoteField(GetItemText(row, col), delimiter);
            text += col < m_nCols - 1 ? QString(delimiter) : QStringLiteral("\n");
        }
    }
    platform::FileReplacer file(fileName);
    if (!file.open()) {
        platform::messageBox(file.error().message(QStringLiteral("无法保存文件")), QString(),
            platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    if (!file.write(text.toUtf8()) || !file.commit()) {
        platform::messageBox(QStringLiteral("Unable to save grid list\n") + file.error().message(QStringLiteral("无法保存文件")),
            QString(), platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    return true;
}

bool CGridCtrl::Load(const QString& fileName, QChar delimiter)
{
    if (m_bVirtualMode)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        platform::messageBox(file.errorString(), QString(), platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    DeleteAllItems();
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList fields;
    if (readRecord(in, delimiter, &fields))
        for (const QString& heading : std::as_const(fields))
            InsertColumn(heading, 0x25, -1);
    while (readRecord(in, delimiter, &fields)) {
        const int row = InsertRow(fields.value(0), -1);
        if (row < 0)
            break;
        for (int col = 1; col < fields.size() && col < m_nCols; ++col) {
            SetItemText(row, col, fields[col]);
            SetModified(true, row, col);
        }
    }
    if (in.status() != QTextStream::Ok || file.error() != QFileDevice::NoError) {
        platform::messageBox(QStringLiteral("Unable to load grid data"), QString(),
            platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    AutoSizeColumns(GetAutoSizeStyle());
    return true;
}

void CGridCtrl::AutoFill()
{
    const int cols = ClientRect().right() / m_cellDefault.GetWidth() + 1;
    const int rows = ClientRect().bottom() / m_cellDefault.GetHeight() + 1;
    SetColumnCount(cols);
    SetRowCount(rows);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    ExpandColumnsToFit();
    ExpandRowsToFit();
    ExpandColumnsToFit();
    Refresh();
}

} // namespace UI::grid
