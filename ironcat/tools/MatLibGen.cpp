// Writes the delivered system library "ssMatSys.ssM" from the readable section tables:
// the types of types.tsv in their order, each with the specifications of its table.
// Usage: ironcat_matlibgen <sections folder> <output file>

#include "ironcat/library/MatLib.h"
#include "ironcat/library/MatLibFiles.h"
#include "ironcat/types/TableSections.h"
#include "platform/archive/CObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// main catches the exception and ends with exit code 1, so code after a failed check never runs.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The rows of a tab-separated table below its header, each as its cells.
std::vector<QStringList> readTable(const QString& path, const QStringList& leadingColumns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(u"cannot read %1: %2"_s.arg(path, file.errorString()));
    // Empty lines are dropped, so a newline at the end of the file yields no row.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Only the leading columns are compared, so a table may have further columns to their right.
    if (lines.isEmpty() || lines.front().split(u'\t').mid(0, leadingColumns.size()) != leadingColumns)
        fail(u"%1: the header does not start with %2"_s.arg(path, leadingColumns.join(u' ')));
    std::vector<QStringList> rows;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        // Callers index the leading cells without a check of their own and rely on this one:
        // types.tsv is read with six leading columns, so row[5] exists in each row returned.
        if (cells.size() < leadingColumns.size())
            fail(u"%1:%2: too few columns"_s.arg(path).arg(i + 1));
        rows.push_back(cells);
    }
    return rows;
}

// Creates the object by the class name in the row and fills it from the table named in the sixth
// cell. A mismatch leaves through fail, so an object that is returned holds every row of its
// table.
std::unique_ptr<platform::CObject> makeType(const QStringList& row, const QString& folder)
{
    const QString& symbol = row[0];
    const QString& className = row[1];
    const QString& name = row[2];
    const platform::CRuntimeClass* runtimeClass = platform::CRuntimeClass::FromName(className.toLatin1());
    if (!runtimeClass)
        fail(u"no section class %1"_s.arg(className));
    std::unique_ptr<platform::CObject> object(runtimeClass->CreateObject());
    // type is only a view of the object; object keeps the ownership until it is returned.
    auto* type = dynamic_cast<VL_MAT::IStlMatShpType*>(object.get());
    if (!type)
        fail(u"%1 is not a section type"_s.arg(className));
    // The table does not set name and symbol. They come from the created object, and the row has
    // to agree with them.
    if (type->GetName() != name || type->GetSymbol() != symbol)
        fail(u"%1 is %2 (%3), the table says %4 (%5)"_s.arg(className, type->GetName(), type->GetSymbol(), name, symbol));
    if (auto* tableType = dynamic_cast<CAreaTableShpType*>(type))
        tableType->UseBuiltinAreaTable();

    const QString tablePath = folder + u'/' + row[5];
    for (const QStringList& spec : readTable(tablePath, {u"code"_s, u"name"_s, u"mass"_s, u"unit"_s})) {
        bool ok = false;
        const double mass = spec[2].toDouble(&ok);
        if (!ok || mass <= 0)
            fail(u"%1: %2 has no positive mass"_s.arg(tablePath, spec[1]));
        // The name is the key of a specification here, not the code.
        if (type->IsSpecExist(spec[1]))
            fail(u"%1: %2 twice"_s.arg(tablePath, spec[1]));
        // A type counts in the unit of its first specification, which later ones take.
        const bool first = !type->GetFirstSpec();
        if (!first && spec[3] != type->GetProportionUnit())
            fail(u"%1: %2 in %3, the type counts in %4"_s.arg(tablePath, spec[1], spec[3], type->GetProportionUnit()));
        // first has to be read before this call, because afterwards GetFirstSpec finds the new
        // entry. AddSpec takes no unit, so the first entry is then set again with the unit from
        // the table.
        type->AddSpec(spec[1], spec[0], mass, 0.0);
        if (first)
            type->GetFirstSpec()->Set(spec[1], spec[0], spec[3], mass, type->GetAreaUnit(), 0.0);
    }
    return object;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as an argument, hence 3. Wrong usage returns 2, a failed run 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ironcat_matlibgen <sections folder> <output file>\n");
        return 2;
    }
    try {
        CStlMatTypeLib library;
        const QStringList header {u"symbol"_s, u"class"_s, u"name"_s, u"area_rule"_s, u"unit"_s, u"file"_s};
        // Types are appended in row order, and all of them are built before SaveMatLibFile is
        // called, so a bad table stops the run before anything is written.
        for (const QStringList& row : readTable(args[1] + u"/types.tsv"_s, header))
            library.Append(makeType(row, args[1]));
        QString error;
        if (!VL_MAT::SaveMatLibFile(args[2], library, &error))
            fail(u"cannot write %1: %2"_s.arg(args[2], error));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ironcat_matlibgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
