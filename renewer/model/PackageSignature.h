#pragma once

#include "renewer/RenewerExport.h"

#include <QByteArray>
#include <QString>

// Packages are signed with Ed25519ph (Ed25519 over the SHA-512 of the file), so a package is
// checked in one pass however large it is. Keys and signatures travel as base64 text: the
// public key in Renewer.ini, the signature in the file beside the package (".sig").
namespace package_signature {

struct KeyPair {
    QByteArray publicKey; // base64
    QByteArray secretKey; // base64; never stored in the repository
};

RENEWER_EXPORT KeyPair MakeKeyPair();
// The signature of the file as base64; empty when the file or the key cannot be read.
RENEWER_EXPORT QByteArray SignFile(const QString& path, const QByteArray& secretKeyBase64);
// True only for a well-formed key and signature that match the file's content.
RENEWER_EXPORT bool VerifyFile(const QString& path, const QByteArray& signatureBase64,
                               const QByteArray& publicKeyBase64);
// The same for the whole content of an open file, read from its start.
RENEWER_EXPORT bool VerifyDescriptor(int fd, const QByteArray& signatureBase64, const QByteArray& publicKeyBase64);

} // namespace package_signature
