/*
 * Joins the user, system and temporary material libraries behind one object and keeps an ordered
 * list of their type names beside it. The facade passes its calls to an implementation that picks
 * a library by its index in the composite, runs the dialog and saves where needed. Editing a
 * library or adding a type ends in CAllMatTypes::ReInit, which reads the joined library again.
 * Both singletons are made on first use; the list's constructor fetches the facade, so the
 * facade's constructor must not ask for the list.
 */
#include "ironcat/library/IroncatSingle.h"

#include "ironcat/library/MatLib.h"
#include "ironcat/library/MatLibFiles.h"
#include "ironcat/types/IStlMatShpType.h"
#include "platform/text/NumberText.h"

#include <set>

// The facade's libraries and the saver the library editor writes through.
class CIroncatSingleImpl : public IMatLibSaver {
public:
    CIroncatSingleImpl()
    {
        // The order of these three calls must match the index constants of the composite. It is
        // also the search order, so a user type is met before a system type of the same name.
        m_composite.Add(CMatLibFiles::Singleton().LoadUserLib());
        m_composite.Add(CMatLibFiles::Singleton().LoadSystemLib());
        m_composite.Add(VL_MAT2::CMatLibFcty::GetObj().CreateMatLib1());
    }

    bool Save(VL_MAT2::CMatLibBase* library) override
    {
        // The library is recognised by its address; one that is not in the composite gives -1 and
        // is not saved.
        switch (m_composite.IndexOf(library)) {
        case CMatLibComposite::userIndex:
            return CMatLibFiles::Singleton().SaveUserLib(*library);
        case CMatLibComposite::systemIndex:
            return CMatLibFiles::Singleton().SaveSystemLib(*library);
        case CMatLibComposite::temporaryIndex:
            return true; // lives in memory only, by design
        default:
            return false;
        }
    }

    // The index must be the user or the system one, because a discarded edit reloads every index
    // but the user one from the system file.
    void Edit(int index)
    {
        const auto [changed, discarded] = m_composite.At(index)->EditDlg(this);
        if (!changed)
            return;
        if (discarded) {
            // The editor changed the library in memory: put the file's state back.
            m_composite.Replace(index, index == CMatLibComposite::userIndex ? CMatLibFiles::Singleton().LoadUserLib()
                                                                             : CMatLibFiles::Singleton().LoadSystemLib());
        }
        CAllMatTypes::GetObj().ReInit();
    }

    QString AddType()
    {
        VL_MAT2::CMatLibBase* user = User();
        const auto* userLib = dynamic_cast<const CStlMatTypeLib*>(user);
        // The size tells where the new type went: 5 before and 6 after means the user library took
        // it and is saved, 5 and 5 means it went to the temporary library. If the cast fails the
        // size is unknown, and the library is saved in any case.
        const int before = userLib ? userLib->GetSize() : -1;
        const QString symbol = user->AddTypeInto(Temporary());
        if (symbol.isEmpty())
            return {};
        if (!userLib || userLib->GetSize() != before)
            Save(user);
        CAllMatTypes::GetObj().ReInit();
        return symbol;
    }

    QString AddSpec(const QString& type, QWidget* parent)
    {
        // The temporary library is searched first, then the user library, which may copy the type
        // from the system library. The user library is saved whichever of them took the
        // specification.
        const QString code = User()->AddSpecDispatch2(type, System(), parent, Temporary());
        if (!code.isEmpty())
            Save(User());
        return code;
    }

    VL_MAT2::CMatLibBase* User() const { return m_composite.At(CMatLibComposite::userIndex); }
    VL_MAT2::CMatLibBase* System() const { return m_composite.At(CMatLibComposite::systemIndex); }
    VL_MAT2::CMatLibBase* Temporary() const { return m_composite.At(CMatLibComposite::temporaryIndex); }

    CMatLibComposite m_composite;
};

namespace {

// The static holds a pointer rather than the object, so that Reset can destroy the facade and
// GetObj can build a new one.
std::unique_ptr<CIroncatSingle>& instance()
{
    static std::unique_ptr<CIroncatSingle> single;
    return single;
}

} // namespace

CIroncatSingle::CIroncatSingle() : m_impl(std::make_unique<CIroncatSingleImpl>()) {}
// Takes the implementation out of other, which may afterwards only be assigned to or destroyed.
CIroncatSingle::CIroncatSingle(CIroncatSingle& other) noexcept : m_impl(std::move(other.m_impl)) {}
CIroncatSingle& CIroncatSingle::operator=(CIroncatSingle& other) noexcept
{
    m_impl = std::move(other.m_impl);
    return *this;
}
CIroncatSingle::~CIroncatSingle() = default;

CIroncatSingle& CIroncatSingle::GetObj()
{
    std::unique_ptr<CIroncatSingle>& single = instance();
    if (!single)
        single.reset(new CIroncatSingle);
    return *single;
}

void CIroncatSingle::Reset()
{
    // The libraries go with the facade, so references and library pointers obtained earlier must
    // not be used after this.
    instance().reset();
}

VL_MAT::IStlMatTypeLib* CIroncatSingle::GetPtrStlMatTypeLib() const
{
    return &m_impl->m_composite;
}

void CIroncatSingle::EditSystemMatLib()
{
    m_impl->Edit(CMatLibComposite::systemIndex);
}

void CIroncatSingle::EditUserMatLib()
{
    m_impl->Edit(CMatLibComposite::userIndex);
}

QString CIroncatSingle::ShowAddTypeDlg()
{
    return m_impl->AddType();
}

QString CIroncatSingle::ShowAddSpecDlg(const QString& type, QWidget* parent)
{
    return m_impl->AddSpec(type, parent);
}

std::pair<bool, double> CIroncatSingle::Calculator(VL_MAT::IStlMatTypeLib* library, int kind,
                                                   VL_MAT::IStlMatShpType* type)
{
    const int index = m_impl->m_composite.IndexOf(library);
    // The temporary library and the joined library itself also end here, since IndexOf knows only
    // the members.
    if (index != CMatLibComposite::userIndex && index != CMatLibComposite::systemIndex)
        return {false, 0.0};
    return CMatLibFiles::Singleton().Calculator(kind, type, index == CMatLibComposite::systemIndex);
}

void CIroncatSingle::RefreshDefPriceUnit(const QString& type, int row, VL_MAT::IGrid4IroncatSingle* grid)
{
    m_impl->m_composite.RefreshDefPriceUnit(type, row, grid);
}

// ---------------------------------------------------------------------------------------

CAllMatTypes::CAllMatTypes()
{
    ReInit();
}

CAllMatTypes& CAllMatTypes::GetObj()
{
    static CAllMatTypes types;
    return types;
}

void CAllMatTypes::ReInit()
{
    m_names.clear();
    m_symbols.clear();
    std::vector<QString> symbols;
    std::vector<QString> names;
    CIroncatSingle::GetObj().GetPtrStlMatTypeLib()->GetTypesAndSymbols(&symbols, &names);
    const std::size_t count = std::min(symbols.size(), names.size());
    std::set<QString> taken;
    for (std::size_t i = 0; i < count; ++i) {
        // The first library holding a name wins, so a user type's symbol hides that of a system
        // type with the same name.
        if (!taken.insert(names[i]).second)
            continue;
        // One position serves both vectors, which keeps a name and its symbol at the same index.
        const auto at = static_cast<std::ptrdiff_t>(FindInsIndex(symbols[i]));
        m_names.insert(m_names.begin() + at, names[i].toStdWString());
        m_symbols.insert(m_symbols.begin() + at, symbols[i].toStdWString());
    }
}

QString CAllMatTypes::GetTypeAt(int index) const
{
    return QString::fromStdWString(m_names.at(static_cast<std::size_t>(index)));
}

QString CAllMatTypes::GetSysmbolAt(int index) const
{
    return QString::fromStdWString(m_symbols.at(static_cast<std::size_t>(index)));
}

int CAllMatTypes::FindInsIndex(const QString& code) const
{
    const int value = platform::wtoi(code);
    std::size_t i = 0;
    // Equal numbers are passed over, so types with the same number keep their order of arrival:
    // with 10, 20, 20, 30 in place, another 20 goes to index 3.
    while (i < m_symbols.size() && value >= platform::wtoi(QString::fromStdWString(m_symbols[i])))
        ++i;
    return static_cast<int>(i);
}
