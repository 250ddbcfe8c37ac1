#include "ledgerbook/model/body/StoreObj.h"

#include "ledgerbook/model/tree/EleAndRstBase.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CFile.h"

namespace ELEMENT {

IStoreObj::~IStoreObj() = default;

void CStoreByte::Serialize(platform::CArchive& ar)
{
    platform::CByteArray bytes(m_bytes);
    bytes.Serialize(ar);
    m_bytes = bytes.bytes();
}

void CStoreByte::SaveFrom(CEleAndRstBase& node)
{
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    node.Serialize(ar);
    ar.Close();
    m_bytes = file.GetData();
}

void CStoreByte::LoadTo(CEleAndRstBase& node) const
{
    platform::CMemFile file(m_bytes);
    platform::CArchive ar(&file, platform::CArchive::load);
    node.Serialize(ar);
}

void CStoreByte::GetClassName(QString& name) const
{
    name = QString::fromUtf16(ClassName);
}

std::unique_ptr<IStoreObj> MakeStoreObj()
{
    return std::make_unique<CStoreByte>();
}

std::unique_ptr<IStoreObj> MakeStoreObj(const QString& className)
{
    if (className == QStringView(CStoreByte::ClassName))
        return std::make_unique<CStoreByte>();
    return nullptr;
}

} // namespace ELEMENT
