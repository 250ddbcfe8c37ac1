#pragma once

#include "formwell/FormwellExport.h"

#include <QString>

namespace singleton {

// The settings file "merovast.ini" in the maker's folder of the common application data,
// through which the main program reads and writes its ini keys. Every call reads or writes
// the file itself (platform/profile); a value is read back whole, however long.
class FORMWELL_EXPORT CMerovastIni {
public:
    static CMerovastIni& Singleton();

    CMerovastIni(const CMerovastIni&) = default;
    CMerovastIni& operator=(const CMerovastIni&) = default;

    QString GetPath() const { return m_path; }

    // `defaultValue` when the file or key is missing or the value is empty.
    unsigned GetPrivateProfileIntW(const QString& section, const QString& key, int defaultValue) const;
    // `defaultValue` when the file or key is missing.
    QString GetPrivateProfileStringW(const QString& section, const QString& key, const QString& defaultValue) const;
    // False when the file cannot be written; the user is told, as of every settings file. A
    // missing folder is made first where the disk allows it.
    bool WritePrivateProfileStringW(const QString& section, const QString& key, const QString& value);

    // [main] ProdVersion: the version of the program that ran last.
    void WriteProdVersion(const QString& version);
    QString GetProdVersion() const;

    // True when there is no settings file yet. Logs through registry slot 13, so an empty
    // slot throws the registry's exception.
    bool IsFirstUse() const;
    // True when the running version (registry slot 14) is later than the stored one, every
    // dotted number compared in turn; a missing or short stored version counts its missing
    // numbers as 0. Logs through slot 13; an empty slot 13 or 14 throws.
    bool IsFirstUseCurVersion() const;

private:
    CMerovastIni();

    QString m_path;
};

} // namespace singleton
