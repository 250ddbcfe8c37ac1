#pragma once

#include <QString>
#include <QStringView>

// Two texts joined by a separator, the last result kept while the parts stay the same:
// the lines of a sheet repeat one specification and grade line after line, and comparing
// short texts costs less than building a new one.
class CJoinedText {
public:
    explicit CJoinedText(QStringView separator = {}) : m_separator(separator.toString()) {}

    const QString& Join(const QString& first, const QString& second)
    {
        if (!m_valid || first != m_first || second != m_second) {
            m_first = first;
            m_second = second;
            m_joined = first + m_separator + second;
            m_valid = true;
        }
        return m_joined;
    }

private:
    QString m_separator;
    QString m_first, m_second, m_joined;
    bool m_valid = false;
};
