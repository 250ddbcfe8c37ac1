/*
 * Wraps a Qt byte array and two standard vectors as CObjects, so an archive can store and load
 * them as objects with a class tag. Callers work on the wrapped container through the accessors,
 * and loading replaces its whole content.
 */
#pragma once

#include "platform/archive/CObject.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace platform {

// MFC's arrays of bytes, 16-bit and 32-bit words: a count, then the raw little-endian elements.
class PLATFORM_EXPORT CByteArray : public CObject {
    PLATFORM_DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
    explicit CByteArray(const QByteArray& bytes) : m_bytes(bytes) {}

    int GetSize() const { return static_cast<int>(m_bytes.size()); }
    const QByteArray& bytes() const { return m_bytes; }
    // QByteArray is implicitly shared: this takes a reference to the caller's data, and the bytes
    // are copied only when one side changes them.
    void setBytes(const QByteArray& bytes) { m_bytes = bytes; }

    void Serialize(CArchive& ar) override;

private:
    QByteArray m_bytes;
};

class PLATFORM_EXPORT CWordArray : public CObject {
    PLATFORM_DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
    explicit CWordArray(std::vector<std::uint16_t> words) : m_words(std::move(words)) {}

    int GetSize() const { return static_cast<int>(m_words.size()); }
    // The reference is to the live vector, so changes made through it, resizing included, are what
    // Serialize stores next. Loading replaces the elements, which invalidates iterators and
    // element pointers taken earlier.
    std::vector<std::uint16_t>& words() { return m_words; }
    const std::vector<std::uint16_t>& words() const { return m_words; }

    void Serialize(CArchive& ar) override;

private:
    std::vector<std::uint16_t> m_words;
};

class PLATFORM_EXPORT CDWordArray : public CObject {
    PLATFORM_DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
    explicit CDWordArray(std::vector<std::uint32_t> dwords) : m_dwords(std::move(dwords)) {}

    int GetSize() const { return static_cast<int>(m_dwords.size()); }
    std::vector<std::uint32_t>& dwords() { return m_dwords; }
    const std::vector<std::uint32_t>& dwords() const { return m_dwords; }

    void Serialize(CArchive& ar) override;

private:
    std::vector<std::uint32_t> m_dwords;
};

} // namespace platform
