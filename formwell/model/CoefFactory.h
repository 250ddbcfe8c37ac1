#pragma once

#include "formwell/FormwellExport.h"

#include <memory>
#include <vector>

namespace formu {

// A coefficient made by a plugged-in factory. No coefficient class exists in the system;
// the plug-in point is kept so that one can be added without changing the library.
class FORMWELL_EXPORT ICoefBase {
public:
    virtual ~ICoefBase();
    virtual double GetValue() const = 0;
    virtual bool IsValid() const = 0;
};

class FORMWELL_EXPORT ICoefFactory {
public:
    virtual ~ICoefFactory();
    virtual std::unique_ptr<ICoefBase> CreateObj(const std::vector<int>& kinds, const std::vector<double>& values) = 0;
    virtual int GetVersion() const = 0;
    virtual void Release() = 0;
};

// The process-wide holder of the one coefficient factory; empty at start.
class FORMWELL_EXPORT CCoefFactory {
public:
    static CCoefFactory& Singleton();

    // The factory (not owned); null unplugs it.
    void Init(ICoefFactory* factory) { m_factory = factory; }
    // What the factory makes of the two arrays; empty while no factory is plugged in.
    std::unique_ptr<ICoefBase> CreateObj(const std::vector<int>& kinds, const std::vector<double>& values) const;

private:
    CCoefFactory() = default;

    ICoefFactory* m_factory = nullptr;
};

} // namespace formu
