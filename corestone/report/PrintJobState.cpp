/*
 * Keeps the current print job in one static record and expands the "&" variables of header and
 * footer text from it. The setters write the record, and each variable is a function looked up by
 * its character and run at the moment of expansion. Page numbers are therefore right only if the
 * print info is set and its current page filled in before the text is expanded.
 */
#include "corestone/report/PrintJobState.h"

#include "corestone/grid/GridCtrl.h"

#include <QDateTime>
#include <QFileInfo>
#include <functional>
#include <map>

namespace report {

namespace {

struct JobState {
    UI::grid::CPrintInfo* info = nullptr;
    QString filePath;
    QString fileName;
};

JobState& state()
{
    static JobState s;
    return s;
}

using Variable = std::function<QString()>;

const std::map<char16_t, Variable>& variables()
{
    static const std::map<char16_t, Variable> table = {
        {u'p', [] {
             // Read anew on each call, because the page changes during a job; with no job set the
             // variable expands to nothing.
             const UI::grid::CPrintInfo* info = state().info;
             return info ? QString::number(info->m_nCurPage) : QString();
         }},
        {u'P', [] {
             const UI::grid::CPrintInfo* info = state().info;
             return info ? QString::number(info->GetMaxPage()) : QString();
         }},
        {u'f', [] { return state().fileName; }},
        {u'T', [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")); }},
    };
    return table;
}

} // namespace

UI::grid::CPrintInfo* CPrintJobState::PrintInfo() { return state().info; }

void CPrintJobState::SetPrintInfo(UI::grid::CPrintInfo* info) { state().info = info; }

const QString& CPrintJobState::FilePath() { return state().filePath; }

const QString& CPrintJobState::FileName() { return state().fileName; }

void CPrintJobState::SetFilePath(const QString& path)
{
    state().filePath = path;
    // Derived with the path, so that the two cannot disagree.
    state().fileName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

QString ExpandHeadFootText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'&' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // Steps over the key as well, so it is not read again: in "&&p" the second "&" is consumed
        // here and the result is "&p", not a page number.
        const char16_t key = text[++i].unicode();
        if (key == u'&') {
            out += u'&';
            continue;
        }
        const auto& table = variables();
        const auto found = table.find(key);
        if (found != table.end())
            out += found->second();
        else
            out += QChar(key);
    }
    return out;
}

} // namespace report
