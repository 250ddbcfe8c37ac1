/*
 * Holds material types in memory, reads and writes them through an archive, and joins several such
 * libraries into one. CStlMatTypeLib owns its types and forwards questions to the one found by
 * name; CMatLibComposite puts the same questions to its member libraries in the order they were
 * added. Adding a type or a specification crosses between libraries: a call on one hands itself to
 * another, whose method decides which of them receives the result. The factory makes empty
 * libraries or loads them, and falls back to an empty one when loading fails.
 */
#include "ironcat/library/MatLib.h"

#include "formwell/model/vlSingleton.h"
#include "ironcat/types/IroncatUI.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

VL_MAT::IStlMatTypeLib::~IStlMatTypeLib() = default;

IMatLibSaver::~IMatLibSaver() = default;

// Answer of a saver that does not override this: nothing was saved.
bool IMatLibSaver::Save(VL_MAT2::CMatLibBase*)
{
    return false;
}

// ---------------------------------------------------------------------------------------

CStlMatTypeLib::CStlMatTypeLib() = default;
CStlMatTypeLib::~CStlMatTypeLib() = default;

// The array holds plain CObjects, so the cast crosses over to the type interface. Append and
// Serialize admit only objects that pass this cast, which is why the loops over the types use the
// result without a null check.
VL_MAT::IStlMatShpType* CStlMatTypeLib::GetAt(int index) const
{
    return dynamic_cast<VL_MAT::IStlMatShpType*>(m_types.GetAt(index));
}

int CStlMatTypeLib::FindIndex(const QString& type) const
{
    for (int i = 0; i < m_types.GetSize(); ++i) {
        if (GetAt(i)->GetName() == type)
            return i;
    }
    return -1;
}

// The library keeps ownership of the result, which is null for an unknown type.
VL_MAT::IStlMatShpType* CStlMatTypeLib::Find(const QString& type) const
{
    const int index = FindIndex(type);
    return index < 0 ? nullptr : GetAt(index);
}

// Takes ownership. A null pointer or an object that is not a material type throws before the
// library changes. Names are not compared here; ShowAddTypeDlg does that before it calls.
void CStlMatTypeLib::Append(std::unique_ptr<platform::CObject> type)
{
    if (!dynamic_cast<VL_MAT::IStlMatShpType*>(type.get()))
        throw platform::CInvalidArgException();
    m_types.Add(std::move(type));
}

bool CStlMatTypeLib::Remove(const QString& type)
{
    const int index = FindIndex(type);
    if (index < 0)
        return false;
    m_types.RemoveAt(index);
    return true;
}

void CStlMatTypeLib::Clear()
{
    m_types.RemoveAll();
}

bool CStlMatTypeLib::GetAllProportions(const QString& type, const QString& spec, double* mass, QString* massUnit,
                                       double* area, QString* areaUnit, double* volume, QString* volumeUnit,
                                       double* count, QString* countUnit, double* length, QString* lengthUnit)
{
    const VL_MAT::IStlMatShpType* found = Find(type);
    // False stands for an unknown type as well as for a type that returned false for the
    // specification. The composite treats both alike and goes on to its next library.
    return found && found->GetAllProportions(spec, mass, massUnit, area, areaUnit, volume, volumeUnit, count,
                                             countUnit, length, lengthUnit);
}

bool CStlMatTypeLib::GetProportionAndAreaRatio(const QString& type, const QString& spec, double* proportion,
                                               QString* proportionUnit, double* areaRatio, QString* areaUnit)
{
    const VL_MAT::IStlMatShpType* found = Find(type);
    return found && found->GetProportionAndAreaRatio(spec, proportion, proportionUnit, areaRatio, areaUnit);
}

void CStlMatTypeLib::GetSpecTable(const QString& type, QStringList* codes, QStringList* names,
                                  QStringList* massValues, QStringList* massUnits, QStringList* areaValues,
                                  QStringList* areaUnits)
{
    if (const VL_MAT::IStlMatShpType* found = Find(type))
        found->GetSpecTable(codes, names, massValues, massUnits, areaValues, areaUnits);
}

void CStlMatTypeLib::GetSpecs(const QString& type, const QString& filter, VL_MAT::SpecPairs* specs)
{
    if (const VL_MAT::IStlMatShpType* found = Find(type))
        found->GetSpecs(filter, specs);
}

void CStlMatTypeLib::GetTypesAndSymbols(std::vector<QString>* symbols, std::vector<QString>* names)
{
    // Symbol and name are pushed as a pair, because callers match the two lists by position.
    for (int i = 0; i < m_types.GetSize(); ++i) {
        symbols->push_back(GetAt(i)->GetSymbol());
        names->push_back(GetAt(i)->GetName());
    }
}

std::pair<bool, bool> CStlMatTypeLib::EditDlg(IMatLibSaver* saver)
{
    return VL_MAT::IroncatUI().EditMatLib(this, saver);
}

void CStlMatTypeLib::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        m_types.Serialize(ar);
        return;
    }
    // Loading fills a separate array first, so a read error or an object of a foreign class leaves
    // the current types in place.
    platform::CObArray loaded;
    loaded.Serialize(ar);
    for (int i = 0; i < loaded.GetSize(); ++i) {
        if (!dynamic_cast<VL_MAT::IStlMatShpType*>(loaded.GetAt(i)))
            throw platform::CArchiveException(platform::CArchiveException::badClass);
    }
    m_types.RemoveAll();
    // Detaching from the front moves the ownership over and keeps the order of the archive.
    while (!loaded.IsEmpty())
        m_types.Add(loaded.DetachAt(0));
}

// Runs on the library that takes the type by default; other takes it when the dialog sets
// addToLibrary. Called through AddTypeInto, other is the library on which the call began.
QString CStlMatTypeLib::ShowAddTypeDlg(CMatLibBase* other)
{
    auto* otherLib = dynamic_cast<CStlMatTypeLib*>(other);
    // One object serves all rounds, so after a duplicate name the dialog gets the same entry back.
    auto type = std::make_unique<CUnknownMaterial>(QString(), QString());
    for (;;) {
        bool addToLibrary = false;
        if (!VL_MAT::IroncatUI().EditNewType(type.get(), &addToLibrary, nullptr))
            return {};
        const QString name = type->GetName();
        // The name must be new to both libraries, since the type may end up in either.
        if (Find(name) || (otherLib && otherLib->Find(name))) {
            platform::messageBox(u"不能增加相同类型！"_s);
            continue;
        }
        // Read before the move, which leaves type null.
        const QString symbol = type->GetSymbol();
        // Without a usable other library the type is appended here, even if the flag is set.
        if (addToLibrary && otherLib)
            otherLib->Append(std::move(type));
        else
            Append(std::move(type));
        return symbol;
    }
}

QString CStlMatTypeLib::AddTypeInto(CMatLibBase* other)
{
    // The roles swap here: called on the user library with the temporary one, the dialog runs in
    // the temporary library and the user library gets the type only on request.
    return other->ShowAddTypeDlg(this);
}

bool CStlMatTypeLib::RefreshDefPriceUnit(const QString& type, int row, VL_MAT::IGrid4IroncatSingle* grid)
{
    VL_MAT::IStlMatShpType* found = Find(type);
    if (!found)
        return false;
    found->RefreshDefPriceUnit(row, grid);
    // Finding the type is enough for true, and that ends the composite's search.
    return true;
}

std::unique_ptr<platform::CObject> CStlMatTypeLib::CloneType(const QString& type)
{
    const VL_MAT::IStlMatShpType* found = Find(type);
    return found ? found->CloneObject() : nullptr;
}

// A type held here is edited in place; for any other, system must not be null.
QString CStlMatTypeLib::ShowAddSpecDlg(const QString& type, CMatLibBase* system, QWidget* parent)
{
    if (VL_MAT::IStlMatShpType* found = Find(type))
        return found->EditSpecDlg(this, -1, parent);
    // A system type gains a specification through a user copy that from now on shadows it.
    std::unique_ptr<platform::CObject> copy = system->CloneType(type);
    auto* copyType = dynamic_cast<VL_MAT::IStlMatShpType*>(copy.get());
    // An unknown type ends here too, since the clone is null and so is the cast.
    if (!copyType)
        return {};
    const QString code = copyType->EditSpecDlg(this, -1, parent);
    // The copy joins the library only together with its new specification. After a cancel it is
    // destroyed, and the system type is not shadowed.
    if (!code.isEmpty())
        Append(std::move(copy));
    return code;
}

// Runs on the temporary library: a type found here gets the specification here, before the user
// library is looked at.
QString CStlMatTypeLib::AddSpecDispatch(const QString& type, CMatLibBase* system, QWidget* parent, CMatLibBase* user)
{
    if (VL_MAT::IStlMatShpType* found = Find(type))
        return found->EditSpecDlg(this, -1, parent);
    return user->ShowAddSpecDlg(type, system, parent);
}

QString CStlMatTypeLib::AddSpecDispatch2(const QString& type, CMatLibBase* system, QWidget* parent,
                                         CMatLibBase* temporary)
{
    // The user library passes itself on as the last argument, so the search starts in the
    // temporary library and can come back here through ShowAddSpecDlg.
    return temporary->AddSpecDispatch(type, system, parent, this);
}

// ---------------------------------------------------------------------------------------

CMatLibComposite::CMatLibComposite() = default;
CMatLibComposite::~CMatLibComposite() = default;

bool CMatLibComposite::GetAllProportions(const QString& type, const QString& spec, double* mass, QString* massUnit,
                                         double* area, QString* areaUnit, double* volume, QString* volumeUnit,
                                         double* count, QString* countUnit, double* length, QString* lengthUnit)
{
    // The first library to return true wins. A user type that returns false for the specification
    // does not end the search; a system type of the same name is still asked.
    for (const auto& library : m_libraries) {
        if (library->GetAllProportions(type, spec, mass, massUnit, area, areaUnit, volume, volumeUnit, count,
                                       countUnit, length, lengthUnit))
            return true;
    }
    return false;
}

bool CMatLibComposite::GetProportionAndAreaRatio(const QString& type, const QString& spec, double* proportion,
                                                 QString* proportionUnit, double* areaRatio, QString* areaUnit)
{
    for (const auto& library : m_libraries) {
        if (library->GetProportionAndAreaRatio(type, spec, proportion, proportionUnit, areaRatio, areaUnit))
            return true;
    }
    return false;
}

void CMatLibComposite::GetSpecTable(const QString& type, QStringList* codes, QStringList* names,
                                    QStringList* massValues, QStringList* massUnits, QStringList* areaValues,
                                    QStringList* areaUnits)
{
    // Every library is asked, even after one held the type, and there is no sorting or removal of
    // duplicates as in GetSpecs.
    for (const auto& library : m_libraries)
        library->GetSpecTable(type, codes, names, massValues, massUnits, areaValues, areaUnits);
}

void CMatLibComposite::GetSpecs(const QString& type, const QString& filter, VL_MAT::SpecPairs* specs)
{
    for (const auto& library : m_libraries)
        library->GetSpecs(type, filter, specs);
    // Sorting by code and then by name puts equal pairs side by side, as std::unique needs. The
    // pairs (1,b), (1,a), (1,b) become (1,a), (1,b): one code with two names keeps both.
    std::sort(specs->begin(), specs->end(), [](const auto& a, const auto& b) {
        const int byCode = a.first.compare(b.first);
        return byCode != 0 ? byCode < 0 : a.second.compare(b.second) < 0;
    });
    specs->erase(std::unique(specs->begin(), specs->end()), specs->end());
}

void CMatLibComposite::GetTypesAndSymbols(std::vector<QString>* symbols, std::vector<QString>* names)
{
    // A type held by two libraries appears twice; CAllMatTypes keeps the first.
    for (const auto& library : m_libraries)
        library->GetTypesAndSymbols(symbols, names);
}

bool CMatLibComposite::RefreshDefPriceUnit(const QString& type, int row, VL_MAT::IGrid4IroncatSingle* grid)
{
    for (const auto& library : m_libraries) {
        if (library->RefreshDefPriceUnit(type, row, grid))
            return true;
    }
    return false;
}

void CMatLibComposite::Add(std::unique_ptr<VL_MAT2::CMatLibBase> library)
{
    m_libraries.push_back(std::move(library));
}

void CMatLibComposite::Replace(int index, std::unique_ptr<VL_MAT2::CMatLibBase> library)
{
    // The previous library is destroyed. An index outside the list throws here, whereas At returns
    // null for it.
    m_libraries.at(static_cast<std::size_t>(index)) = std::move(library);
}

VL_MAT2::CMatLibBase* CMatLibComposite::At(int index) const
{
    return index >= 0 && index < static_cast<int>(m_libraries.size()) ? m_libraries[static_cast<std::size_t>(index)].get()
                                                                      : nullptr;
}

int CMatLibComposite::IndexOf(const VL_MAT::IStlMatTypeLib* library) const
{
    for (std::size_t i = 0; i < m_libraries.size(); ++i) {
        // Addresses are compared, not contents, so two libraries with the same types stay
        // distinct.
        if (m_libraries[i].get() == library)
            return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------------------------------

namespace VL_MAT2 {

class CMatLibFcty::Impl {
public:
    std::unique_ptr<CMatLibBase> Create() const { return std::make_unique<CStlMatTypeLib>(); }

    // Returns a library even when reading throws a std::exception; damaged tells an empty file
    // from a failed one.
    std::unique_ptr<CMatLibBase> Create(platform::CArchive& ar, bool* damaged) const
    {
        auto library = std::make_unique<CStlMatTypeLib>();
        bool failed = false;
        try {
            library->Serialize(ar);
        } catch (const std::exception&) {
            failed = true;
        }
        if (failed) {
            // An archive without a file is logged with an empty path.
            const QString path = ar.GetFile() ? ar.GetFile()->GetFilePath() : QString();
            singleton::LogLine(platform::formatText(u"CMatLibFctyImpl::CreateMatLib1：打开 <%s> 出错", path));
            // A new library replaces the one that failed, so nothing from the broken load can
            // reach the caller.
            library = std::make_unique<CStlMatTypeLib>();
        }
        // The pointer may be null. Otherwise it is written on success too, so the caller need not
        // set it beforehand.
        if (damaged)
            *damaged = failed;
        return library;
    }
};

CMatLibFcty::CMatLibFcty() : m_impl(std::make_unique<Impl>()) {}
// Takes the implementation away from other, which can create no libraries after that.
CMatLibFcty::CMatLibFcty(CMatLibFcty& other) noexcept : m_impl(std::move(other.m_impl)) {}
CMatLibFcty& CMatLibFcty::operator=(CMatLibFcty& other) noexcept
{
    m_impl = std::move(other.m_impl);
    return *this;
}
CMatLibFcty::~CMatLibFcty() = default;

CMatLibFcty& CMatLibFcty::GetObj()
{
    static CMatLibFcty factory;
    return factory;
}

std::unique_ptr<CMatLibBase> CMatLibFcty::CreateMatLib1() const
{
    return m_impl->Create();
}

std::unique_ptr<CMatLibBase> CMatLibFcty::CreateMatLib1(platform::CArchive& ar, bool* damaged) const
{
    return m_impl->Create(ar, damaged);
}

} // namespace VL_MAT2
