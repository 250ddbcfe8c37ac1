// Feeds arbitrary bytes to the workbook reader as an .xlsx file; what it reads and may be
// written is written and read back. A crash, an exception escaping `load`, or a written
// workbook that does not read back is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "platform/workbook/Workbook.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("input.xlsx"),
                                                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    platform::Workbook book;
    QString error;
    QStringList problems;
    if (!book.load(path, &error, &problems))
        return 0;
    const QString copy = fuzzsupport::workFolder() + QStringLiteral("/copy.xlsx");
    // A workbook read may hold what no workbook may be written with (a long sheet name...).
    if (!book.save(copy, &error))
        return 0;
    platform::Workbook again;
    if (!again.load(copy, &error))
        std::abort();
    return 0;
}

namespace fuzzseeds {

bool writeSeeds(const QString& folder)
{
    using platform::Workbook;
    using platform::WorkbookCell;
    using platform::WorkbookSheet;
    Workbook quantities;
    quantities.sheets = {WorkbookSheet{QStringLiteral("钢材用量表"),
                                       {QStringLiteral("构件名称"), QStringLiteral("规格"), QStringLiteral("数量"), QStringLiteral("重量(kg)")},
                                       {{QStringLiteral("钢柱 GZ-1"), QStringLiteral("H400×200×8×13"), 4.0, 2581.76},
                                        {QStringLiteral("钢梁, 主梁"), QStringLiteral("<&>\"'"), 12.0, -0.5},
                                        {},
                                        {QStringLiteral("_x0041_"), WorkbookCell(), 1e-7, 123456789012.0}}},
                         WorkbookSheet{QStringLiteral("Sheet2"), {QStringLiteral("a")}, {{1.0}, {2.0}}}};
    Workbook empty;
    return quantities.save(folder + QStringLiteral("/quantities.xlsx")) && empty.save(folder + QStringLiteral("/empty.xlsx"));
}

} // namespace fuzzseeds
