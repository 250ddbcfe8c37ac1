#include "ironcat/library/ElementTypeLib.h"

#include "ironcat/library/MatLibFiles.h"
#include "platform/folders/AppFolders.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

VL_MAT::IStringListBox::~IStringListBox() = default;

CElementTypeLibFile::CElementTypeLibFile(const QString& fileName) : m_fileName(fileName.toStdWString()) {}

void CElementTypeLibFile::GetTypes(std::vector<QString>& types) const
{
    const QString name = QString::fromStdWString(m_fileName);
    GetTypes(CSysDirName::Singleton().GetPathName(name), types);
    GetTypes(CUserDirName::Singleton().GetPathName(name), types);
    ReduceRepeat(types);
}

void CElementTypeLibFile::GetTypes(const QString& path, std::vector<QString>& types)
{
    const int count = platform::profile::getInt(path, u"Main"_s, u"Count"_s, 0);
    for (int i = 0; i < count; ++i) {
        // Items are cut to 254 characters, as a Win32 profile read into 255 characters gives them.
        types.push_back(platform::profile::getString(path, u"Item"_s, platform::formatText(u"Item%i", i)).left(254));
    }
}

void CElementTypeLibFile::ReduceRepeat(std::vector<QString>& types)
{
    std::sort(types.begin(), types.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    types.erase(std::unique(types.begin(), types.end(), TypeEqual), types.end());
}

CElementTypeLib::CElementTypeLib()
{
    Reload();
}

CElementTypeLib& CElementTypeLib::Singleton()
{
    static CElementTypeLib lib;
    return lib;
}

void CElementTypeLib::Reload()
{
    m_types.clear();
    CElementTypeLibFile(u"构件类别.ini"_s).GetTypes(m_types);
}

void CElementTypeLib::Fill(VL_MAT::IStringListBox* list) const
{
    for (const QString& type : m_types)
        list->AddString(type);
}

// ---------------------------------------------------------------------------------------

namespace singleton {

kxSymbolTbl::kxSymbolTbl()
{
    Init();
}

kxSymbolTbl& kxSymbolTbl::Singleton()
{
    static kxSymbolTbl table;
    return table;
}

QString kxSymbolTbl::GetFileName()
{
    return u"字符表.txt"_s;
}

void kxSymbolTbl::Init()
{
    const QString user = CUserDirName::Singleton().GetPathName(GetFileName());
    if (QFileInfo::exists(platform::resolveFileName(user)))
        return;
    CUserDirName::Singleton().VerifyExists();
    QFile::copy(platform::resolveFileName(CSysDirName::Singleton().GetPathName(GetFileName())), user); // may fail: then no symbols
}

void kxSymbolTbl::Reset()
{
    m_text.clear();
    Init();
}

QString kxSymbolTbl::GetSymbolTbl()
{
    if (!m_text.isEmpty())
        return m_text;
    QFile file(platform::resolveFileName(CUserDirName::Singleton().GetPathName(GetFileName())));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    m_text = ReadString(file.readAll());
    return m_text;
}

QString kxSymbolTbl::ReadString(const QByteArray& bytes)
{
    // The first two bytes are the file's byte-order mark, taken for one whatever they hold (a
    // file without the mark loses its first character). Behind them the text is UTF-16 whose
    // byte order a further mark may still set.
    const QString all = QStringDecoder(QStringDecoder::Utf16).decode(bytes.mid(2));
    QString text;
    for (QStringView line : QStringView(all).split(u'\n')) {
        // A file saved with CR LF line ends would otherwise put a CR among the symbols.
        if (line.endsWith(u'\r'))
            line.chop(1);
        text += line;
    }
    return text;
}

} // namespace singleton
