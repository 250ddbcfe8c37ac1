#include "corestone/report/ReportSettingFile.h"

#include "corestone/services/IniFile.h"

namespace report {

namespace {

const QString ClearedText = QStringLiteral("&N");

struct Place {
    const char16_t* section;
    const char16_t* key;
};

// The footer's middle and right keys are named as the settings files of earlier versions
// have them.
constexpr Place places[] = {
    {u"PageHead", u"LeftText"},
    {u"PageHead", u"MidText"},
    {u"PageHead", u"RightText"},
    {u"PageFoot", u"LeftText"},
    {u"PageFoot", u"LeftMid"},
    {u"PageFoot", u"LeftRight"},
};

const Place& placeOf(CReportSettingFile::TextType type) { return places[static_cast<unsigned>(type) % 6]; }

} // namespace

CReportSettingFile::CReportSettingFile(const QString& path)
    : m_path(path)
{
}

void CReportSettingFile::Text(TextType type, const QString& value)
{
    const Place& place = placeOf(type);
    misc::CIniFile file(m_path);
    // The settings file trims blanks, so a blank text would read back empty and bring the
    // default back.
    file.SetKey(value.trimmed().isEmpty() ? ClearedText : value, QString::fromUtf16(place.key), QString::fromUtf16(place.section));
}

QString CReportSettingFile::Text(TextType type) const
{
    const Place& place = placeOf(type);
    misc::CIniFile file(m_path);
    QString value = file.GetKeyValue(QString::fromUtf16(place.key), QString::fromUtf16(place.section));
    if (value == ClearedText)
        return QStringLiteral(" ");
    value.truncate(MaxTextLength);
    return value;
}

} // namespace report
