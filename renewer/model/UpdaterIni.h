#pragma once

#include "renewer/RenewerExport.h"

#include <QString>

// "Renewer.ini" in the program folder, section "setting": the pending-installation flag the
// main program's launcher reads, the main program's file name, the update page address and the
// public key that signs packages.
class RENEWER_EXPORT CUpdaterIni {
public:
    static QString GetPath();
    static QString GetProgramDir();

    // The program folder followed by [setting] mainexe (default "merovast").
    static QString GetMainExePath();
    // The version written into that file; empty without one.
    static QString GetInstalledVersion();

    static void WriteInstall(bool pending);
    // A value cut to 1,022 characters, as a Win32 profile read into 1,023 characters gives it.
    static QString ReadKey(const QString& key, const QString& defaultValue = {});

    // [setting] url: where the update page is; empty means no check.
    static QString GetPageUrl() { return ReadKey(QStringLiteral("url")); }
    // [setting] publickey: the Ed25519 key packages are signed with (base64).
    static QString GetPublicKey() { return ReadKey(QStringLiteral("publickey")); }
    // [setting] refused: the page (CUpdateInfo::PageFingerprint) whose package was refused;
    // its version is not downloaded again until the page changes.
    static QString GetRefused() { return ReadKey(QStringLiteral("refused")); }
    static void WriteRefused(const QString& pageFingerprint);
};
