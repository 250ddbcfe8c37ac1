#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// The Windows registry lives here as one key tree per user, kept in
// $XDG_CONFIG_HOME/vorlin/registry.json. Kinds, results and roots keep their Win32 values so
// code written against the registry functions compares them as on Windows.

enum RegistryValueKind : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
    REG_RESOURCE_LIST = 8,
    REG_FULL_RESOURCE_DESCRIPTOR = 9,
    REG_RESOURCE_REQUIREMENTS_LIST = 10,
    REG_QWORD = 11,
};

enum RegistryResult : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_CANTWRITE = 1013,
    ERROR_KEY_DELETED = 1018,
    ERROR_CHILD_MUST_BE_VOLATILE = 1021,
};

enum RegistryRoot : int {
    HKEY_CLASSES_ROOT,
    HKEY_CURRENT_USER,
    HKEY_LOCAL_MACHINE,
    HKEY_USERS,
    HKEY_CURRENT_CONFIG,
};

namespace registry_detail {
struct Node;
}

// An open key. Copies refer to the same key; a key deleted while open answers
// ERROR_KEY_DELETED. Key paths separate their names with '\'; names of keys and values
// ignore case. Every call sees what other processes have written to the store since.
class PLATFORM_EXPORT RegistryKey {
public:
    RegistryKey();
    RegistryKey(RegistryRoot root); // NOLINT: a predefined key stands wherever a key does

    bool isValid() const { return m_node != nullptr; }
    void close() { m_node.reset(); }
    bool isVolatile() const;
    // Full path from the root's Win32 name, e.g. "HKEY_CURRENT_USER\Software\Vorlin Studio".
    QString path() const;

    long openKey(const QString& subKey, RegistryKey& result) const;
    // Creates the missing keys of `subKey` (volatile ones live in this process's memory only
    // and may hold only volatile keys) or opens it when it exists, whatever its kind.
    long createKey(const QString& subKey, RegistryKey& result, bool volatileKey = false,
                   bool* created = nullptr) const;
    // Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise).
    long deleteKey(const QString& subKey) const;
    // Deletes a key with everything below it.
    long deleteTree(const QString& subKey) const;

    long setValue(const QString& name, quint32 kind, const QByteArray& data) const;
    long queryValue(const QString& name, quint32* kind, QByteArray* data) const;
    long deleteValue(const QString& name) const;

    long subKeyNames(QStringList& names) const;
    long valueNames(QStringList& names) const;

    // Typed helpers: texts are UTF-16LE with a terminating zero, numbers little-endian.
    long setString(const QString& name, const QString& text, quint32 kind = REG_SZ) const;
    long setMultiString(const QString& name, const QStringList& texts) const;
    long setDword(const QString& name, quint32 number) const;
    long setQword(const QString& name, quint64 number) const;
    // Read REG_SZ / REG_EXPAND_SZ (unexpanded) up to the first zero; ERROR_INVALID_PARAMETER on another kind.
    long string(const QString& name, QString& text) const;
    long multiString(const QString& name, QStringList& texts) const;
    long dword(const QString& name, quint32& number) const;
    long qword(const QString& name, quint64& number) const;

    friend bool operator==(const RegistryKey& a, const RegistryKey& b) { return a.m_node == b.m_node; }

private:
    explicit RegistryKey(std::shared_ptr<registry_detail::Node> node);
    std::shared_ptr<registry_detail::Node> m_node;
};

// The file that holds the persistent keys.
PLATFORM_EXPORT QString registryStorePath();
// What was wrong with the store file when it last failed to read or write (empty when it was fine).
// A damaged file reads as empty; before the next write replaces it, it is kept as
// "<store>.damaged-<time>" so nothing in it is lost.
PLATFORM_EXPORT QString registryStoreProblem();
// Drops everything held in memory, volatile keys included (tests start from the file again).
PLATFORM_EXPORT void resetRegistryForTesting();

} // namespace platform
