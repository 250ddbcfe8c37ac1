// Feeds arbitrary bytes to the material library reader as a user library "ssMatUser.ssM";
// every type's specifications are listed and measured, and the library is saved and read
// again. A crash, an exception, or a saved library that does not read back is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "ironcat/library/MatLib.h"
#include "ironcat/library/MatLibFiles.h"

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void exercise(VL_MAT2::CMatLibBase& library)
{
    std::vector<QString> symbols, names;
    library.GetTypesAndSymbols(&symbols, &names);
    for (std::size_t t = 0; t < names.size() && t < 32; ++t) {
        QStringList codes, specNames, massValues, massUnits, areaValues, areaUnits;
        library.GetSpecTable(names[t], &codes, &specNames, &massValues, &massUnits, &areaValues, &areaUnits);
        VL_MAT::SpecPairs specs;
        library.GetSpecs(names[t], QString(), &specs);
        for (qsizetype s = 0; s < specNames.size() && s < 32; ++s) {
            double proportion = 0, areaRatio = 0;
            QString proportionUnit, areaUnit;
            library.GetProportionAndAreaRatio(names[t], specNames[s], &proportion, &proportionUnit, &areaRatio, &areaUnit);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::answerMessageBoxes();
    const QString path = fuzzsupport::writeInput(QStringLiteral("ssMatUser.ssM"),
                                                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString keptAs;
    std::unique_ptr<VL_MAT2::CMatLibBase> library = VL_MAT::LoadMatLibFile(path, &keptAs);
    if (!keptAs.isEmpty())
        QFile::remove(keptAs);
    exercise(*library);
    const QString copy = fuzzsupport::workFolder() + QStringLiteral("/copy.ssM");
    QString error;
    if (!VL_MAT::SaveMatLibFile(copy, *library, &error))
        return 0;
    keptAs.clear();
    std::unique_ptr<VL_MAT2::CMatLibBase> again = VL_MAT::LoadMatLibFile(copy, &keptAs);
    if (!keptAs.isEmpty())
        std::abort();
    exercise(*again);
    return 0;
}

namespace fuzzseeds {

// A user library as the program starts it (empty) and saves it; the delivered system library
// (built by ironcat_matlibgen through the same classes) is copied in by the seed step.
bool writeSeeds(const QString& folder)
{
    std::unique_ptr<VL_MAT2::CMatLibBase> empty = VL_MAT::LoadMatLibFile(folder + QStringLiteral("/none.ssM"));
    return VL_MAT::SaveMatLibFile(folder + QStringLiteral("/empty-user.ssM"), *empty);
}

} // namespace fuzzseeds
