// The maker's tool for signed packages:
//   renewer-sign keygen SECRET_KEY_FILE      writes a new secret key (mode 0600) and prints the
//                                            public key for [setting] publickey of Renewer.ini
//   renewer-sign sign SECRET_KEY_FILE PACKAGE writes PACKAGE.sig, to publish beside the package
#include "platform/file/FileReplacer.h"
#include "renewer/model/PackageSignature.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

int usage()
{
    std::fputs("usage: renewer-sign keygen SECRET_KEY_FILE\n       renewer-sign sign SECRET_KEY_FILE PACKAGE\n", stderr);
    return 2;
}

// A new file gets `mode` in the call that creates it: a secret key is never readable by others.
bool writeFile(const QString& path, const QByteArray& bytes, unsigned mode)
{
    platform::FileReplacer file(path, mode);
    if (!file.open() || !file.setPermissions(mode) || !file.write(bytes) || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), std::strerror(file.error().code));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"keygen") {
        const auto pair = package_signature::MakeKeyPair();
        if (pair.secretKey.isEmpty() || QFile::exists(args[1])
            || !writeFile(args[1], pair.secretKey + '\n', 0600)) {
            std::fprintf(stderr, "cannot write a new secret key to %s (it must not exist yet)\n", qPrintable(args[1]));
            return 1;
        }
        std::printf("publickey=%s\n", pair.publicKey.constData());
        return 0;
    }
    if (args.size() == 3 && args[0] == u"sign") {
        QFile key(args[1]);
        const QByteArray secret = key.open(QIODevice::ReadOnly) ? key.readAll() : QByteArray();
        const QByteArray signature = package_signature::SignFile(args[2], secret);
        if (signature.isEmpty()
            || !writeFile(args[2] + QStringLiteral(".sig"), signature + '\n', 0644)) {
            std::fprintf(stderr, "cannot sign %s with the key in %s\n", qPrintable(args[2]), qPrintable(args[1]));
            return 1;
        }
        return 0;
    }
    return usage();
}
