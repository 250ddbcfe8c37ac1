/*
 * Creates and checks Ed25519ph signatures with libsodium. Signing and both ways of verifying feed
 * the file through hashDescriptor into a hash state, which is then finished with the secret key or
 * compared against signature and public key. Each entry point calls ready first, as libsodium must
 * be initialised before use, and failures come back as an empty result or false.
 */
#include "renewer/model/PackageSignature.h"

#include "renewer/model/PinnedPackage.h"

#include <QFile>

#include <sodium.h>
#include <fcntl.h>
#include <unistd.h>

namespace package_signature {
namespace {

bool ready()
{
    // The static runs sodium_init once, even with several threads. It returns 1 when already
    // initialised, so only a negative value is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray decode(const QByteArray& base64, qsizetype size)
{
    // Surrounding whitespace, such as a final newline in a signature file, is allowed; any other
    // stray character or a wrong decoded length gives an empty array. The exact size matters
    // because libsodium takes bare pointers and reads a fixed number of bytes.
    const auto result = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        return {};
    return result.decoded;
}

bool hashDescriptor(int fd, crypto_sign_ed25519ph_state& state)
{
    crypto_sign_ed25519ph_init(&state);
    return CPinnedPackage::ReadAll(fd, [&](const char* data, qsizetype n) {
        crypto_sign_ed25519ph_update(&state, reinterpret_cast<const unsigned char*>(data),
                                     static_cast<unsigned long long>(n));
    });
}

bool hashFile(const QString& path, crypto_sign_ed25519ph_state& state)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = hashDescriptor(fd, state);
    ::close(fd);
    return ok;
}

bool verify(crypto_sign_ed25519ph_state& state, const QByteArray& signatureBase64, const QByteArray& publicKeyBase64)
{
    const QByteArray pk = decode(publicKeyBase64, crypto_sign_PUBLICKEYBYTES);
    QByteArray sig = decode(signatureBase64, crypto_sign_BYTES);
    if (pk.isEmpty() || sig.isEmpty())
        return false;
    // Finishing consumes the hash state, so each check needs a freshly filled one.
    return crypto_sign_ed25519ph_final_verify(&state, reinterpret_cast<unsigned char*>(sig.data()),
                                              reinterpret_cast<const unsigned char*>(pk.constData()))
        == 0;
}

} // namespace

KeyPair MakeKeyPair()
{
    if (!ready())
        return {};
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray sk(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<unsigned char*>(sk.data()));
    KeyPair pair{pk.toBase64(), sk.toBase64()};
    // Wipes the raw key bytes before their memory is released.
    sodium_memzero(sk.data(), size_t(sk.size()));
    return pair;
}

QByteArray SignFile(const QString& path, const QByteArray& secretKeyBase64)
{
    QByteArray sk = decode(secretKeyBase64, crypto_sign_SECRETKEYBYTES);
    crypto_sign_ed25519ph_state state;
    if (!ready() || sk.isEmpty() || !hashFile(path, state))
        return {};
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_ed25519ph_final_create(&state, reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                                       reinterpret_cast<const unsigned char*>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return sig.toBase64();
}

bool VerifyFile(const QString& path, const QByteArray& signatureBase64, const QByteArray& publicKeyBase64)
{
    crypto_sign_ed25519ph_state state;
    return ready() && hashFile(path, state) && verify(state, signatureBase64, publicKeyBase64);
}

bool VerifyDescriptor(int fd, const QByteArray& signatureBase64, const QByteArray& publicKeyBase64)
{
    crypto_sign_ed25519ph_state state;
    // The order matters: the library is initialised before hashing, and verify sees the state only
    // after the whole content was read.
    return ready() && fd >= 0 && hashDescriptor(fd, state) && verify(state, signatureBase64, publicKeyBase64);
}

} // namespace package_signature
