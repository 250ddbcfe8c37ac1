#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/archive/CObject.h"
#include "platform/registry/RegistryKey.h"

#include <QString>
#include <QStringList>

class QPoint;
class QRect;

namespace platform {
class CByteArray;
class CDWordArray;
class CStringArray;
class CWordArray;
} // namespace platform

namespace misc {

// Values of one open registry key: numbers, texts, collections in their archive form,
// rectangles and points. Every operation but Close answers 1 when it worked, else 0.
// A QStringList stands for MFC's text list (emptied on reading), CStringArray for the
// text array (kept at the caller's size).
class CORESTONE_EXPORT CRegistry : public platform::CObject {
public:
    explicit CRegistry(const platform::RegistryKey& root = platform::HKEY_LOCAL_MACHINE);
    ~CRegistry() override;

    void Close();

    int Open(const platform::RegistryKey& root, const QString& subKey);
    int VerifyKey(const platform::RegistryKey& root, const QString& subKey);
    int VerifyKey(const QString& subKey);
    // The key made here is volatile: it lives in memory until the program ends.
    int CreateKey(const platform::RegistryKey& root, const QString& subKey);
    int VerifyValue(const QString& name);
    int DeleteValue(const QString& name);
    int DeleteValueKey(const platform::RegistryKey& root, const QString& subKey);

    int Write(const QString& name, int value);
    int Write(const QString& name, quint32 value);
    int Write(const QString& name, const QString& text);
    int Write(const QString& name, const platform::CByteArray& bytes);
    int Write(const QString& name, const platform::CWordArray& words);
    int Write(const QString& name, const platform::CDWordArray& dwords);
    int Write(const QString& name, const platform::CStringArray& texts);
    int Write(const QString& name, const QStringList& texts);
    int Write(const QString& name, const QRect& rect);
    int Write(const QString& name, const QPoint& point);

    int Read(const QString& name, int& value);
    int Read(const QString& name, quint32& value);
    // The whole text, up to a terminating zero when one was stored.
    int Read(const QString& name, QString& text);
    int Read(const QString& name, QStringList& texts);
    int Read(const QString& name, platform::CByteArray& bytes);
    int Read(const QString& name, platform::CWordArray& words);
    int Read(const QString& name, platform::CDWordArray& dwords);
    int Read(const QString& name, platform::CStringArray& texts);
    int Read(const QString& name, QRect& rect);
    int Read(const QString& name, QPoint& point);

    const platform::RegistryKey& GetKey() const { return m_key; }
    QString GetPath() const { return m_path; }

private:
    int record(long result);
    int writeValue(const QString& name, quint32 kind, const QByteArray& data);
    // The value's bytes when it fits `room` bytes (0: any size) and, unless 0, has kind `kind`.
    bool readValue(const QString& name, quint32 kind, qsizetype room, QByteArray& data);
    int openKey(const platform::RegistryKey& parent, const QString& subKey);

    platform::RegistryKey m_key;
    QString m_path;
    // The outcome of the last store call, for a look while debugging.
    long m_lastResult = platform::ERROR_SUCCESS;
    quint32 m_lastKind = platform::REG_NONE;
    qsizetype m_lastSize = 0;
};

} // namespace misc
