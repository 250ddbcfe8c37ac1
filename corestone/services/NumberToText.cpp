/*
 * Formats numbers as fixed-point text and cuts file titles out of paths, in free functions without
 * shared state.
 */
#include "corestone/services/NumberToText.h"

#include "platform/text/NumberText.h"

QString do_fraction(double value, int decimals)
{
    // Builds the format first: "%%" yields "%" and "%i" the count, so 2 decimals give "%.2lf".
    const QString format = platform::formatText(u"%%.%ilf", decimals);
    return platform::formatText(format, value);
}

QString ToString(double value, int decimals)
{
    QString text = do_fraction(value, decimals);
    if (!text.contains(u'.'))
        return text;
    // The point stops this loop: "100.00" becomes "100." and then "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString TitleFrmPath(const QString& path, bool keepExtension)
{
    qsizetype separator = path.lastIndexOf(u'\\');
    if (separator < 0)
        separator = path.lastIndexOf(u'/');
    QString title = path.mid(separator + 1);
    if (!keepExtension) {
        // Searched after the folders are cut off, so a point in a folder name is not taken.
        const qsizetype point = title.lastIndexOf(u'.');
        if (point >= 0)
            title.truncate(point);
    }
    return title;
}
