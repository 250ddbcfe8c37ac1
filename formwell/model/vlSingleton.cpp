/*
 * Keeps one table of untyped pointers indexed by slot number and hands some of them out through
 * typed getters. A slot must be filled by Set before its getter is called, since Get throws on
 * null; LogLine catches that and drops its text.
 */
#include "formwell/model/vlSingleton.h"

#include "corestone/mylog/WriteLog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

vlSingleton::vlSingleton()
{
    Clear();
}

vlSingleton::~vlSingleton() = default;

vlSingleton& vlSingleton::Singleton()
{
    static vlSingleton table;
    return table;
}

void vlSingleton::Set(TYPE type, void* object)
{
    // The enumerators 0 to 16 index the 17 entries directly, so a new one needs SLOT_COUNT raised
    // with it.
    m_objects[type] = object;
}

void* vlSingleton::Get(TYPE type) const
{
    void* object = m_objects[type];
    if (!object)
        throw std::overflow_error(" vlSingleton::Get(" + std::to_string(static_cast<int>(type)) + ")");
    return object;
}

void vlSingleton::Clear()
{
    std::fill(std::begin(m_objects), std::end(m_objects), nullptr);
}

namespace singleton {

mylog::IWriteLog* GetWriteLog()
{
    return static_cast<mylog::IWriteLog*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_LOG));
}

void LogLine(const QString& text)
{
    try {
        GetWriteLog()->Output(text);
    } catch (const std::overflow_error&) {
        // The slot is empty: the line has nowhere to go.
    }
}

misc::CProdVersion* GetProdVersionObj()
{
    return static_cast<misc::CProdVersion*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_PROD_VERSION));
}

IChangeFormu* GetChangeFormu()
{
    return static_cast<IChangeFormu*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_CHANGE_FORMU));
}

} // namespace singleton
