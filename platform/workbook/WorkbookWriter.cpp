#include "platform/workbook/Workbook.h"
#include "platform/workbook/XlsxText.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <clocale>
#include <cmath>
#include <locale.h>

namespace platform {

namespace {

constexpr int kMaxSheetName = 31;
constexpr qsizetype kMaxRows = LXW_ROW_MAX;
constexpr qsizetype kMaxColumns = LXW_COL_MAX;

// libxlsxwriter prints numbers with snprintf; under a locale with a decimal comma the
// file would be damaged, so the thread writes in the C locale meanwhile.
class CNumericLocale {
public:
    CNumericLocale()
        : m_c(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (m_c)
            m_previous = uselocale(m_c);
    }
    ~CNumericLocale()
    {
        if (m_c) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

QString sheetNameProblem(const QString& name, const QList<WorkbookSheet>& sheets, qsizetype index)
{
    if (name.isEmpty())
        return QStringLiteral("a sheet needs a name");
    if (name.size() > kMaxSheetName)
        return QStringLiteral("sheet name \"%1\" is longer than %2 characters").arg(name).arg(kMaxSheetName);
    for (QChar c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            return QStringLiteral("sheet name \"%1\" holds '%2', which Excel does not allow").arg(name, c);
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return QStringLiteral("sheet name \"%1\" may not begin or end with an apostrophe").arg(name);
    if (name.compare(u"History", Qt::CaseInsensitive) == 0)
        return QStringLiteral("sheet name \"%1\" is reserved by Excel").arg(name);
    for (qsizetype i = 0; i < index; ++i) {
        if (sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("sheet name \"%1\" is used twice").arg(name);
    }
    return {};
}

QString cellName(qsizetype row, qsizetype column)
{
    QString letters;
    for (qsizetype c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

class CSheetWriter {
public:
    CSheetWriter(lxw_worksheet* sheet, const QString& name)
        : m_sheet(sheet)
        , m_name(name)
    {
    }

    bool writeRow(qsizetype row, const WorkbookRow& cells, QString* problem)
    {
        if (row >= kMaxRows && !cells.isEmpty()) {
            *problem = QStringLiteral("sheet \"%1\": row %2 is beyond the last row of a sheet (%3)").arg(m_name).arg(row + 1).arg(kMaxRows);
            return false;
        }
        if (cells.size() > kMaxColumns) {
            *problem = QStringLiteral("sheet \"%1\", row %2: %3 cells are more than a sheet row holds (%4)")
                           .arg(m_name).arg(row + 1).arg(cells.size()).arg(kMaxColumns);
            return false;
        }
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const WorkbookCell& cell = cells[column];
            lxw_error result = LXW_NO_ERROR;
            if (cell.isText()) {
                const QByteArray utf8 = xlsxtext::encode(cell.text()).toUtf8();
                result = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr);
            } else if (cell.isNumber()) {
                if (!std::isfinite(cell.number())) {
                    *problem = QStringLiteral("sheet \"%1\", cell %2: the number %3 cannot be stored in a workbook")
                                   .arg(m_name, cellName(row, column), cell.toString());
                    return false;
                }
                result = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), cell.number(), nullptr);
            }
            if (result != LXW_NO_ERROR) {
                *problem = QStringLiteral("sheet \"%1\", cell %2: %3")
                               .arg(m_name, cellName(row, column), QString::fromUtf8(lxw_strerror(result)));
                return false;
            }
        }
        return true;
    }

private:
    lxw_worksheet* m_sheet;
    QString m_name;
};

// Builds the whole file in `scratchPath`; nothing of it reaches the user's folder yet.
bool writeScratch(const QList<WorkbookSheet>& sheets, const QString& scratchPath, const QString& scratchDir, QString* problem)
{
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QString why = sheetNameProblem(sheets[i].name, sheets, i);
        if (!why.isEmpty()) {
            *problem = why;
            return false;
        }
    }

    CNumericLocale cLocale;
    QByteArray tmpDir = QFile::encodeName(scratchDir);
    lxw_workbook_options options{};
    options.tmpdir = tmpDir.data();
    const QByteArray fileName = QFile::encodeName(scratchPath);
    lxw_workbook* book = workbook_new_opt(fileName.constData(), &options);
    if (!book) {
        *problem = QStringLiteral("cannot start a workbook");
        return false;
    }
    const auto discard = [book] { lxw_workbook_free(book); };

    for (const WorkbookSheet& sheet : sheets) {
        lxw_worksheet* target = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!target) {
            *problem = QStringLiteral("sheet \"%1\" cannot be made").arg(sheet.name);
            discard();
            return false;
        }
        CSheetWriter writer(target, sheet.name);
        if (!writer.writeRow(0, sheet.header, problem)) {
            discard();
            return false;
        }
        for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
            if (!writer.writeRow(r + 1, sheet.rows[r], problem)) {
                discard();
                return false;
            }
        }
    }
    if (sheets.isEmpty() && !workbook_add_worksheet(book, "Sheet1")) {
        *problem = QStringLiteral("cannot make an empty sheet");
        discard();
        return false;
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        *problem = QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    return true;
}

} // namespace

bool Workbook::save(const QString& path, QString* error) const
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Cannot write the workbook %1: %2").arg(path, why);
        return false;
    };

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("no temporary folder (%1)").arg(scratch.errorString()));
    const QString scratchPath = scratch.filePath(QStringLiteral("book.xlsx"));
    QString problem;
    if (!writeScratch(sheets, scratchPath, scratch.path(), &problem))
        return fail(problem);

    QFile built(scratchPath);
    if (!built.open(QIODevice::ReadOnly))
        return fail(built.errorString());
    const QByteArray bytes = built.readAll();
    if (built.error() != QFileDevice::NoError)
        return fail(built.errorString());

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    if (out.write(bytes) != bytes.size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return fail(why);
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

} // namespace platform
