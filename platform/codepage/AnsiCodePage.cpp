/*
 * Converts text between CP936 bytes and QString through iconv, putting a replacement where a
 * sequence cannot be converted. fromAnsi and toAnsi each keep one Converter per thread and differ
 * in direction, unit size and replacement; fitsAnsi runs one after the other and compares.
 */
#include "platform/codepage/AnsiCodePage.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between CP936 and UTF-16LE");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; `skip` tells how many input bytes an unconvertible sequence
    // takes, and `replacement` what is written for it.
    QByteArray run(const char* in, size_t length, size_t unitSize, const QByteArray& replacement)
    {
        // Puts the descriptor back in its initial state, since the same converter serves call
        // after call.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        // Room for the usual worst case: one CP936 byte gives at most two UTF-16 bytes, so 10
        // bytes get a buffer of 36.
        out.resize(static_cast<qsizetype>(length * 2 + 16));
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = length;
        size_t outUsed = 0;
        while (inLeft > 0) {
            size_t outLeft = static_cast<size_t>(out.size()) - outUsed;
            char* outPtr = out.data() + outUsed;
            const size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            // Counted before the result is examined, because iconv also advances its pointers when
            // it stops early; the part already converted is kept.
            outUsed = static_cast<size_t>(outPtr - out.data());
            if (rc != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                // The next round takes outPtr afresh, as resizing may have moved the buffer.
                continue;
            }
            // EILSEQ or EINVAL (a truncated sequence at the end): replace one unit and go on.
            size_t skip = std::min(unitSize, inLeft);
            if (unitSize == 2 && inLeft >= 4) {
                // In little-endian UTF-16 the high byte comes second: U+1F600 is 3D D8 00 DE, so
                // D8 is tested and all 4 bytes give one replacement.
                const auto hi = static_cast<unsigned char>(inPtr[1]);
                if (hi >= 0xD8 && hi <= 0xDB)
                    skip = 4; // a surrogate pair is one character
            }
            inPtr += skip;
            inLeft -= skip;
            if (static_cast<size_t>(out.size()) - outUsed < static_cast<size_t>(replacement.size()))
                out.resize(out.size() * 2 + replacement.size());
            std::copy(replacement.begin(), replacement.end(), out.data() + outUsed);
            outUsed += static_cast<size_t>(replacement.size());
        }
        out.resize(static_cast<qsizetype>(outUsed));
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

QString fromAnsi(const char* bytes, qsizetype length)
{
    if (length <= 0)
        return {};
    // An iconv descriptor carries conversion state and must not be used by two threads at once,
    // hence one per thread.
    thread_local Converter decoder("UTF-16LE", "CP936");
    // U+FFFD in little-endian byte order, matching the decoder's output.
    static const QByteArray replacementChar("\xFD\xFF", 2);
    const QByteArray utf16 = decoder.run(bytes, static_cast<size_t>(length), 1, replacementChar);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QString fromAnsi(const QByteArray& bytes)
{
    return fromAnsi(bytes.constData(), bytes.size());
}

QByteArray toAnsi(const QString& text)
{
    if (text.isEmpty())
        return {};
    thread_local Converter encoder("CP936", "UTF-16LE");
    return encoder.run(reinterpret_cast<const char*>(text.utf16()), static_cast<size_t>(text.size()) * 2, 2,
                       QByteArray("?"));
}

bool fitsAnsi(const QString& text)
{
    // A character the code page lacks comes back as '?' and differs, while a real '?' in the text
    // survives.
    return fromAnsi(toAnsi(text)) == text;
}

} // namespace platform
