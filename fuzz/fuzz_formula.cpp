// Feeds arbitrary bytes to the common-formula library as its file "常用公式.txt"; every
// formula read is normalised, checked, evaluated and made current by its save text. A crash
// or an exception is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "formwell/model/Formu.h"
#include "formwell/model/FormulaMng.h"
#include "formwell/model/MerovastSysDir.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

QString formulaFile()
{
    static const QString path = [] {
        const QString program = fuzzsupport::workFolder() + QStringLiteral("/program");
        qputenv("MEROVAST_PROGRAM_DIR", QFile::encodeName(program));
        QDir().mkpath(CMerovastSysDir::Singleton().GetDir());
        return CMerovastSysDir::Singleton().GetDir() + QStringLiteral("常用公式.txt");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::writeFile(formulaFile(), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    formu::CFormulaMng::Reset();
    formu::CFormulaMng& library = formu::CFormulaMng::Singleton();
    const formu::ValueMap none;
    const formu::ValueMap ones = {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")},
                                  {QStringLiteral("h"), QStringLiteral("1e5")}, {QStringLiteral("L"), QStringLiteral("-0.5")}};
    for (const QString& name : library.GetEntityNames()) {
        const formu::CEntity* group = library.FindEntity(name);
        if (!group)
            continue;
        for (std::size_t i = 0; i < group->GetCount() && i < 64; ++i) {
            formu::CFormu* formula = group->GetAt(i);
            formu::CFormu::Normalise(formula->GetExpression());
            for (const formu::ValueMap* values : {&none, &ones}) {
                if (formula->IsCalculable(*values))
                    formula->GetCalResult(*values);
                formula->GetStringByParam(*values);
            }
            library.SetCur(formula->GetSaveFmt(name));
        }
    }
    formu::CFormulaMng::Reset();
    return 0;
}

namespace fuzzseeds {

// The program only reads this file: its seeds are the delivered file and small files in
// both encodings it reads.
bool writeSeeds(const QString& folder)
{
    const QString line1 = QStringLiteral("矩形,面积,a*b,长a宽b\r\n");
    const QString line2 = QStringLiteral("圆,面积,3.14159*d*d/4,直径d\n,无组,(a+b)*h/2,梯形\n");
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = line1 + line2;
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return fuzzsupport::writeFile(folder + QStringLiteral("/utf16.txt"), utf16)
        && fuzzsupport::writeFile(folder + QStringLiteral("/plain.txt"), QByteArray("a,b,c*d,e\nf,g,(h+i)/2,j"));
}

} // namespace fuzzseeds
