/*
 * Turns element template ini files into components that carry parameters and starting result rows.
 * A template name leads to an ini file under the program folder, and CreateObj reads its parameter
 * section first, because the row fields of the result section are worked out against those
 * parameters. Row fields pass through one of two converters, which give either the bare literal or
 * a text that still carries the formula. The singleton keeps no data, so each call reads the
 * folder or the file afresh.
 */
#include "ledgerbook/model/templates/ElementTemplate.h"

#include "ironcat/library/MatLibFiles.h"
#include "ledgerbook/model/Formulate.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "platform/folders/AppFolders.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ELEMENT {
namespace {

// The values of one section by key, compared without regard to case; the first of two
// equal keys wins, as a profile read does. Values are taken whole and with their quotes,
// so a line that starts and ends with a quoted field keeps both quotes.
class SectionValues {
public:
    SectionValues(const QString& file, const QString& section)
    {
        for (const QString& line : platform::profile::section(file, section)) {
            // Only the first equals sign splits the line, so a value may hold more of them:
            // "C1=a=b" gives the key c1 and the value a=b.
            const qsizetype equals = line.indexOf(u'=');
            if (equals < 0)
                continue;
            const QString key = line.left(equals).trimmed().toLower();
            if (!m_values.contains(key))
                m_values.insert(key, line.mid(equals + 1).trimmed());
        }
    }
    // Null when the key is missing.
    QString Get(const QString& key) const { return m_values.value(key.toLower()); }
    bool Has(const QString& key) const { return m_values.contains(key.toLower()); }

private:
    QHash<QString, QString> m_values;
};

// Every comma ends a field, so a trailing empty field counts.
QStringList fields(const QString& text)
{
    // An empty text still gives one empty field, so a missing parameter key yields a count of 1
    // and fails the test for four fields in CreateObj.
    return text.split(u',');
}

QString unquoted(const QString& text)
{
    // Cuts the first and last characters whatever they are, so callers test the leading quote
    // first. A single character gives an empty text instead of a negative length.
    return text.size() > 1 ? text.mid(1, text.size() - 2) : QString();
}

} // namespace

kxElementTemplate& kxElementTemplate::Singleton()
{
    static kxElementTemplate instance;
    return instance;
}

QString kxElementTemplate::GetTemplateFolder() const
{
    // Looked up on each call: the program folder is fixed in use but moves between tests.
    return CSysDirName::Singleton().GetPath() + u"/Template/Element/"_s;
}

QString kxElementTemplate::GetIniFileName(const QString& name) const
{
    return GetTemplateFolder() + name + u".ini"_s;
}

QStringList kxElementTemplate::FindTemplateFiles() const
{
    const QDir folder(platform::resolveFileName(GetTemplateFolder()));
    QStringList names;
    const QStringList files = folder.entryList({u"*.ini"_s}, QDir::Files | QDir::Readable, QDir::NoSort);
    for (const QString& file : files)
        names << file.left(file.size() - 4);
    // The plain comparison settles names that differ only in case, so the order does not depend on
    // the unsorted directory listing.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QString kxElementTemplate::ShowParamSelDlg() const
{
    return VL_RESULT::ILedgerbookUI::Get().ChooseElementTemplate(FindTemplateFiles());
}

bool kxElementTemplate::IsAllStr(const QString& text)
{
    if (!text.startsWith(u'"'))
        return false;
    // A lone quote counts as a literal. The text "a"+"b" also starts with a quote but has others
    // inside, so it is taken as a formula.
    return text.size() < 2 || !text.mid(1, text.size() - 2).contains(u'"');
}

QString kxElementTemplate::DoVarString2(const QString& text, const CElmntCalcPropAry* params)
{
    // An empty field stays empty instead of becoming a binding without a formula.
    if (text.isEmpty())
        return text;
    if (IsAllStr(text))
        return unquoted(text);
    const CElmntCalcPropAry& variables = params ? *params : *CElmntCalcPropAry::Empty();
    return platform::formatText(u"CRstPropVarStr$%s$%s", text, variables.GetValueText(text));
}

QString kxElementTemplate::DoVarString(const QString& text, const CElmntCalcPropAry& params)
{
    if (text.isEmpty())
        return text;
    // Here the leading quote alone marks a literal; the inner quotes that IsAllStr looks for are
    // not considered.
    if (text.startsWith(u'"'))
        return unquoted(text);
    return VL_RESULT::CFormulateFcty::Singleton().CreateWithVariables(text, params)->GetSaveText();
}

std::unique_ptr<CElmntStlStct60> kxElementTemplate::CreateObj(const QString& name) const
{
    auto component = std::make_unique<CElmntStlStct60>(name);
    const QString file = platform::resolveFileName(GetIniFileName(name));
    // Opened only to test that the file can be read; the temporary closes before the sections are
    // read.
    if (!QFile(file).open(QIODevice::ReadOnly)) {
        VL_RESULT::ILedgerbookUI::Get().ShowMessage(
            platform::formatText(u"不能打开构件模板文件 %s", QDir::toNativeSeparators(file)));
        return component;
    }

    QStringList names, descriptions, values, units;
    const SectionValues paramLines(file, u"参数"_s);
    // Parameters must be numbered without gaps: the first key that is missing, lacks exactly four
    // fields or has an empty name ends the list, so C3 is not reached when C2 is absent.
    for (int n = 1;; ++n) {
        const QStringList parts = fields(paramLines.Get(u"C%1"_s.arg(n)));
        if (parts.size() != 4 || parts[0].isEmpty())
            break;
        names << parts[0];
        descriptions << parts[1];
        values << parts[2];
        units << parts[3];
    }
    // The file gives the description before the value, while this call takes the values before the
    // descriptions.
    const CalcPropAryPtr params = CElmntCalcPropAry::FromTemplate(names, values, descriptions, units);
    component->SetParams(params);

    const SectionValues resultLines(file, u"结果"_s);
    for (int n = 1;; ++n) {
        // Only a missing or empty line ends the rows. Unlike a bad parameter line, a row without
        // exactly seven fields is passed over and the numbering goes on.
        const QString line = resultLines.Get(u"J%1"_s.arg(n));
        if (line.isEmpty())
            break;
        const QStringList parts = fields(line);
        if (parts.size() != 7)
            continue;
        std::unique_ptr<CSSResult60> row = CSSResult60::NewTemplateRow(
            {DoVarString2(parts[0], params.get()), DoVarString2(parts[1], params.get()),
             DoVarString2(parts[2], params.get()), DoVarString2(parts[3], params.get()),
             DoVarString(parts[4], *params), DoVarString(parts[6], *params)});
        // The node registry owns the row from here.
        component->InsertChild(row.release(), -1);
    }
    return component;
}

} // namespace ELEMENT
