/*
 * Reads the program file's version once and brings it to four dotted numbers, falling back to
 * zeros.
 */
#include "merovast/app/AppVersion.h"

#include "platform/text/NumberText.h"
#include "platform/version/FileVersion.h"

#include <QCoreApplication>
#include <QStringList>

namespace merovast {

QString NormaliseVersion(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    int numbers[4] = {0, 0, 0, 0};
    if (parts.size() == 4) {
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const unsigned value = parts[i].toUInt(&ok);
            if (!ok || value > 0xFFFF)
                return QStringLiteral("0.0.0.0");
            numbers[i] = int(value);
        }
    }
    return platform::formatText(u"%i.%i.%i.%i", numbers[0], numbers[1], numbers[2], numbers[3]);
}

QString GetAppVersionString()
{
    static const QString version = NormaliseVersion(platform::readFileVersion(QCoreApplication::applicationFilePath()));
    return version;
}

} // namespace merovast
