#pragma once

#include "corestone/mylog/WriteLog.h"
#include "corestone/services/VorlinComAppDataDir.h"
#include "formwell/model/FormuTargets.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <utility>
#include <vector>

namespace formwelltest {

// Removes the settings file in every letter case of its name: the parameter grid keeps its
// column widths in it, under the name "Merovast.ini".
inline void removeSettingsFile()
{
    const QString dir = myfile::CVorlinComAppDataDir::Singleton().GetDir();
    for (const QString& name : QDir(dir).entryList(QDir::Files))
        if (name.compare(QStringLiteral("merovast.ini"), Qt::CaseInsensitive) == 0)
            QFile::remove(dir + u'/' + name);
}

// A formula file's bytes: UTF-16LE after a byte-order mark.
inline QByteArray utf16WithMark(const QString& text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A log writer that keeps its lines, for checks of what was logged.
class RecordingLog : public mylog::IWriteLog {
public:
    void EnableTimeStamp(bool) override {}
    void Output(const QString& text) override { lines << text; }
    void RefreshWnd(QObject*) const override {}

    QStringList lines;

protected:
    void OutputAnsi(const QByteArray& text) override { lines << QString::fromLocal8Bit(text); }
};

struct ComboEntry {
    QString text;
    quintptr data;
};

// A combo box that keeps its entries.
class RecordingComboBox : public formu::IFormuComboBox {
public:
    void AddEntry(const QString& text, quintptr itemData) override { entries.push_back({text, itemData}); }
    QStringList texts() const
    {
        QStringList result;
        for (const ComboEntry& e : entries)
            result << e.text;
        return result;
    }
    std::vector<ComboEntry> entries;
};

// A parameter grid that keeps what it was filled with.
class RecordingGrid : public formu::IFormuParamGrid {
public:
    void FillText(const QStringList& texts, int row, int col) override
    {
        cells = texts;
        selected = {row, col};
        ++calls;
    }
    QStringList cells;
    std::pair<int, int> selected{-1, -1};
    int calls = 0;
};

} // namespace formwelltest
