#pragma once

#include "formwell/FormwellExport.h"

class IChangeFormu;
class QString;

namespace misc {
class CProdVersion;
}
namespace mylog {
class IWriteLog;
}

// The process-wide table through which the libraries find each other's long-lived objects
// by slot number without linking to each other's classes. It lives in this shared library,
// so there is one table per process. It owns nothing: whoever puts a pointer in keeps the
// object alive and empties the slot before the object goes.
//
// Put a pointer in as the slot's interface type (static_cast it first): the getters turn the
// untyped pointer straight back into that interface, which is only right when it went in as
// one.
class FORMWELL_EXPORT vlSingleton {
public:
    enum TYPE {
        TYPE_DOC = 0,
        TYPE_CUR_NODE = 1,
        TYPE_CLIP_FORMAT = 2,
        TYPE_DOC_NOTIFY = 3,
        TYPE_CMD4UI = 4,
        TYPE_CMD_MNG = 5,
        TYPE_CHANGE_FORMU = 6,
        TYPE_TOTAL_B = 7,
        TYPE_TOTAL_A = 8,
        TYPE_PRICE_MNG = 9,
        TYPE_ITEM_NAMES = 10,
        TYPE_REPORT = 11,
        TYPE_TOTAL_VISITOR = 12,
        TYPE_LOG = 13,
        TYPE_PROD_VERSION = 14,
        TYPE_HELP = 15,
        TYPE_ELE_FAVORITE = 16,
    };
    static constexpr int SLOT_COUNT = 17;

    static vlSingleton& Singleton();

    vlSingleton(const vlSingleton&) = default;
    vlSingleton& operator=(const vlSingleton&) = default;

    // Replaces what the slot held; null empties it.
    void Set(TYPE type, void* object);
    // The slot's pointer, never null: an empty slot throws std::overflow_error
    // " vlSingleton::Get(<slot>)".
    void* Get(TYPE type) const;

    // Empties every slot, so that a test starts from a clean table.
    void Clear();

private:
    vlSingleton();
    ~vlSingleton();

    void* m_objects[SLOT_COUNT];
};

// This library's typed views of the slots it reads; an empty slot throws as Get does.
namespace singleton {
FORMWELL_EXPORT mylog::IWriteLog* GetWriteLog();          // slot 13
FORMWELL_EXPORT misc::CProdVersion* GetProdVersionObj();  // slot 14
FORMWELL_EXPORT IChangeFormu* GetChangeFormu();           // slot 6
// One line to the log writer of slot 13; dropped while the slot is empty (a tool, a test, or
// before the main program has put its writer in).
FORMWELL_EXPORT void LogLine(const QString& text);
} // namespace singleton
