// Feeds arbitrary bytes to the ini reader (every section and key read, a key written back)
// and, as the same file, to the element templates, which make a parametric component of it.
// A crash, an exception, or a written key that does not read back is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/templates/ElementTemplate.h"
#include "platform/profile/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString templateFolder()
{
    static const QString folder = [] {
        const QString program = fuzzsupport::workFolder() + QStringLiteral("/program");
        qputenv("MEROVAST_PROGRAM_DIR", QFile::encodeName(program));
        fuzzsupport::answerMessageBoxes();
        return ELEMENT::kxElementTemplate::Singleton().GetTemplateFolder();
    }();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace profile = platform::profile;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString ini = fuzzsupport::writeInput(QStringLiteral("input.ini"), bytes);
    for (const QString& section : profile::sectionNames(ini)) {
        profile::section(ini, section);
        for (const QString& key : profile::keyNames(ini, section)) {
            profile::getString(ini, section, key);
            profile::getInt(ini, section, key, 0);
        }
    }
    const QString value = QStringLiteral("值 7");
    if (profile::writeString(ini, QStringLiteral("模糊"), QStringLiteral("键"), value)
        && profile::getString(ini, QStringLiteral("模糊"), QStringLiteral("键")) != value)
        std::abort();

    fuzzsupport::writeFile(templateFolder() + QStringLiteral("fuzz.ini"), bytes);
    {
        std::unique_ptr<CElmntStlStct60> component = ELEMENT::kxElementTemplate::Singleton().CreateObj(QStringLiteral("fuzz"));
    }
    ELEMENT::CProjectBody::EmptyModel();
    return 0;
}

namespace fuzzseeds {

bool writeSeeds(const QString& folder)
{
    namespace profile = platform::profile;
    const QString ini = folder + QStringLiteral("/settings.ini");
    return profile::writeString(ini, QStringLiteral("Option"), QStringLiteral("Backup"), QStringLiteral("3"))
        && profile::writeString(ini, QStringLiteral("Option"), QStringLiteral("LastDir"), QStringLiteral("\"D:\\工程\\\""))
        && profile::writeSection(ini, QStringLiteral("钢号"), {QStringLiteral("Q235=7.85"), QStringLiteral("Q345=7.85")});
}

} // namespace fuzzseeds
