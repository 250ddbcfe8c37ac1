/*
 * Hands out one lasting object per grade name and, separately, keeps the list of grades read from
 * two ini files. In the list, codes and names are parallel vectors that Read and ShowAddDlg fill
 * together. The system list is only read; a grade added in the dialog goes to the user list and
 * its file. Find does not consult the list, so it also accepts names that no file holds.
 */
#include "ironcat/library/MatGrade.h"

#include "ironcat/library/MatLibFiles.h"
#include "ironcat/types/IroncatUI.h"
#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/NumberText.h"

#include <QFileInfo>
#include <map>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace mat_grade {
namespace {

// Carries the name. A copy made as a plain F_MatGrade loses it and answers with the base class's
// text.
class NamedGrade : public F_MatGrade {
public:
    explicit NamedGrade(const QString& name) : m_name(name) {}
    const QString GetName() const override { return m_name; }

private:
    QString m_name;
};

const QString kGradeFile = u"SteelGrade.ini"_s;
const QString kSection = u"Item"_s;

QString itemKey(std::size_t i)
{
    return platform::formatText(u"Item%i", static_cast<int>(i));
}

} // namespace

F_MatGrade::~F_MatGrade() = default;

const QString F_MatGrade::GetName() const
{
    return u"未知"_s;
}

const F_MatGrade* F_MatGrade::Find(const QString& name)
{
    // The map owns the grades through pointers, so later inserts do not move them and pointers
    // given out earlier stay valid.
    static std::map<std::wstring, std::unique_ptr<F_MatGrade>> registry;
    // The word 空 and the empty string share one key and therefore one object.
    const std::wstring key = name == u"空"_s ? std::wstring() : name.toStdWString();
    auto found = registry.find(key);
    if (found == registry.end())
        found = registry.emplace(key, std::make_unique<NamedGrade>(QString::fromStdWString(key))).first;
    return found->second.get();
}

void F_MatGradeLib::GradeFile::Read()
{
    codes.clear();
    names.clear();
    if (!QFileInfo::exists(platform::resolveFileName(path)))
        return;
    for (std::size_t i = 0;; ++i) {
        // Items are cut to 127 characters, as a Win32 profile read into 128 characters gives them.
        const QString value = platform::profile::getString(path, kSection, itemKey(i)).left(127);
        // The first empty item ends the list, so entries behind a gap in the numbering are not
        // read.
        if (value.isEmpty())
            break;
        const qsizetype comma = value.indexOf(u',');
        // Both parts must have text: "12,abc" gives code 12 and name abc, while "abc", ",abc" and
        // "12," are skipped. Only the first comma splits, so "12,a,b" has the name "a,b".
        if (comma <= 0 || comma == value.size() - 1)
            continue;
        codes.push_back(value.left(comma));
        names.push_back(value.mid(comma + 1));
    }
}

F_MatGradeLib::F_MatGradeLib()
{
    Reload();
}

F_MatGradeLib& F_MatGradeLib::GetObj()
{
    static F_MatGradeLib lib;
    return lib;
}

void F_MatGradeLib::Reload()
{
    m_system.path = CSysDirName::Singleton().GetPathName(kGradeFile);
    m_user.path = CUserDirName::Singleton().GetPathName(kGradeFile);
    m_system.Read();
    m_user.Read();
}

void F_MatGradeLib::GetSymbols(std::vector<QString>& codes) const
{
    // GetTypes appends in the same order, so equal positions in the two results belong to one
    // grade if both vectors started with equal lengths.
    codes.insert(codes.end(), m_system.codes.begin(), m_system.codes.end());
    codes.insert(codes.end(), m_user.codes.begin(), m_user.codes.end());
}

void F_MatGradeLib::GetTypes(std::vector<QString>& names) const
{
    names.insert(names.end(), m_system.names.begin(), m_system.names.end());
    names.insert(names.end(), m_user.names.begin(), m_user.names.end());
}

bool F_MatGradeLib::Holds(const QString& name, const QString& code) const
{
    for (const GradeFile* file : {&m_system, &m_user}) {
        for (std::size_t i = 0; i < file->codes.size(); ++i) {
            // One match is enough: a new name with a known code counts as held, and so does the
            // reverse.
            if (file->names[i] == name || file->codes[i] == code)
                return true;
        }
    }
    return false;
}

QString F_MatGradeLib::ShowAddDlg()
{
    // Declared outside the loop, so that a refused entry is passed to the dialog again.
    QString name;
    QString code;
    for (;;) {
        if (!VL_MAT::IroncatUI().EditMatGrade(&name, &code, nullptr))
            return {};
        // A second grade of one name or code would make the grid's code ambiguous.
        if (!Holds(name, code))
            break;
        platform::messageBox(u"材质名称或代号已存在，不能重复增加！"_s);
    }
    m_user.codes.push_back(code);
    m_user.names.push_back(name);
    CUserDirName::Singleton().VerifyExists();
    bool written = true;
    // All user grades are written again from Item0, because entries skipped by Read shift the
    // positions: with Item1 skipped, the former Item2 becomes Item1. The first failed write ends
    // the loop.
    for (std::size_t i = 0; i < m_user.codes.size() && written; ++i)
        written = platform::profile::writeString(m_user.path, kSection, itemKey(i), m_user.codes[i] + u',' + m_user.names[i]);
    if (!written)
        platform::messageBox(platform::formatText(u"保存 %s 出错，新增的材质只在本次运行中有效。", m_user.path), QString(),
                             platform::MB_OK | platform::MB_ICONERROR);
    return code;
}

} // namespace mat_grade
