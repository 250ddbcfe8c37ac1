/*
 * Declares the serializable classes for a named function with its unit, for values of one or three
 * numbers, and for an array of objects. The serial macros let an archive create each class by its
 * name.
 */
#pragma once

#include "ironcat/IroncatExport.h"
#include "platform/archive/CObArray.h"
#include "platform/archive/CObject.h"

#include <QString>

namespace UNIT {
class CUnit;
}

// Shape calculation functions and their values. Nothing makes them but an archive that
// names them; they exist so that such archives stay readable.
class IRONCAT_EXPORT CShpCalFunc : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CShpCalFunc)
public:
    void Serialize(platform::CArchive& ar) override;

    QString m_name;
    // Not owned: loading points it at a unit held by the unit table. It is null only until then or
    // until someone sets it.
    const UNIT::CUnit* m_unit = nullptr;
};

class IRONCAT_EXPORT CValBase : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CValBase)
public:
    void Serialize(platform::CArchive& ar) override;
};

class IRONCAT_EXPORT COneVal : public CValBase {
    PLATFORM_DECLARE_SERIAL(COneVal)
public:
    void Serialize(platform::CArchive& ar) override;

    double m_value = 0.0;
};

class IRONCAT_EXPORT CRangeVal : public CValBase {
    PLATFORM_DECLARE_SERIAL(CRangeVal)
public:
    void Serialize(platform::CArchive& ar) override;

    // The three numbers are stored in the order of their declaration.
    double m_first = 0.0;
    double m_second = 0.0;
    double m_third = 0.0;
};

class IRONCAT_EXPORT CMyVariant : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CMyVariant)
public:
    void Serialize(platform::CArchive& ar) override;

    platform::CObArray m_values;
};
