#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

namespace report {

// The settings file that keeps the page header and footer texts.
class CORESTONE_EXPORT CReportSettingFile {
public:
    enum TextType {
        HeadLeft = 0,
        HeadMid = 1,
        HeadRight = 2,
        FootLeft = 3,
        FootMid = 4,
        FootRight = 5,
    };

    explicit CReportSettingFile(const QString& path);

    // An empty or blank value is written as "&N", so a cleared text stays blank instead of
    // returning to its default. Write failures are ignored.
    void Text(TextType type, const QString& value);
    // "" when the key is missing or empty; a stored "&N" reads as one space.
    QString Text(TextType type) const;

    const QString& Path() const { return m_path; }

    // The longest text read back; longer ones are cut.
    static constexpr int MaxTextLength = 4094;

private:
    QString m_path;
};

} // namespace report
