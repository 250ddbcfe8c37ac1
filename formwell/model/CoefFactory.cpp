/*
 * Forwards coefficient creation to whichever factory is plugged into the process-wide holder.
 */
#include "formwell/model/CoefFactory.h"

namespace formu {

ICoefBase::~ICoefBase() = default;
ICoefFactory::~ICoefFactory() = default;

CCoefFactory& CCoefFactory::Singleton()
{
    // Built on the first call, once even when threads race.
    static CCoefFactory holder;
    return holder;
}

std::unique_ptr<ICoefBase> CCoefFactory::CreateObj(const std::vector<int>& kinds, const std::vector<double>& values) const
{
    return m_factory ? m_factory->CreateObj(kinds, values) : nullptr;
}

} // namespace formu
