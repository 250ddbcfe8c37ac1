#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class CFile;
class CObject;
struct CRuntimeClass;

// Reads or writes MFC's archive byte form over a CFile: raw little-endian numbers, MFC
// texts and counts, and objects with class tags sharing one index sequence.
//
// Loading never trusts the input: a count, length or tag that points beyond the bytes
// left, to an unknown index or to a class that is not registered throws
// CArchiveException. After any exception the archive is finished and must not be used.
class PLATFORM_EXPORT CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, unsigned mode, int bufferSize = 4096);
    // A storing archive flushes its buffer here unless it was closed or aborted; errors
    // of that late flush are lost, so callers that care call Close().
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    // Storing: writes the buffered bytes to the file. Loading: nothing.
    void Flush();
    void Close();
    void Abort();

    // Loading: bytes not read yet.
    std::uint64_t GetBytesLeft() const;
    // Loading: throws endOfFile unless `count` more bytes are there.
    void CheckAvailable(std::uint64_t count) const;

    // Raw bytes. Read returns fewer bytes only at the end of the input.
    std::uint64_t Read(void* buffer, std::uint64_t count);
    void ReadExact(void* buffer, std::uint64_t count);
    void Write(const void* buffer, std::uint64_t count);

    CArchive& operator<<(bool value);
    CArchive& operator<<(std::int8_t value);
    CArchive& operator<<(std::uint8_t value);
    CArchive& operator<<(std::int16_t value);
    CArchive& operator<<(std::uint16_t value);
    CArchive& operator<<(std::int32_t value);
    CArchive& operator<<(std::uint32_t value);
    CArchive& operator<<(std::int64_t value);
    CArchive& operator<<(std::uint64_t value);
    CArchive& operator<<(long long value);
    CArchive& operator<<(unsigned long long value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const QString& text);
    CArchive& operator<<(const CObject* object);

    CArchive& operator>>(bool& value);
    CArchive& operator>>(std::int8_t& value);
    CArchive& operator>>(std::uint8_t& value);
    CArchive& operator>>(std::int16_t& value);
    CArchive& operator>>(std::uint16_t& value);
    CArchive& operator>>(std::int32_t& value);
    CArchive& operator>>(std::uint32_t& value);
    CArchive& operator>>(std::int64_t& value);
    CArchive& operator>>(std::uint64_t& value);
    CArchive& operator>>(long long& value);
    CArchive& operator>>(unsigned long long& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(QString& text);
    // Not owning: see ReadObject.
    CArchive& operator>>(CObject*& object);

    // Counts of arrays and maps: 16 bits, or 0xFFFF and 32 bits. ReadCount refuses a
    // count larger than the bytes left, since every element takes at least one byte.
    void WriteCount(std::uint64_t count);
    std::uint64_t ReadCount();

    // Texts: written as MFC's Unicode form; read in the Unicode and the ANSI (CP936) forms.
    void WriteString(const QString& text) { *this << text; }
    QString ReadString();

    void WriteObject(const CObject* object);
    // MFC's form: the object is the caller's, and a back reference gives the same pointer
    // again. `requested` (or null for any class) is the class the object must derive from.
    CObject* ReadObject(const CRuntimeClass* requested);
    // An object the caller owns alone: a back reference to it, or one in place of it, is
    // refused, so damaged input can never make two owners of one object.
    std::unique_ptr<CObject> ReadOwnedObject(const CRuntimeClass* requested);
    template<class T>
    std::unique_ptr<T> ReadOwned()
    {
        return std::unique_ptr<T>(static_cast<T*>(ReadOwnedObject(&T::class_record()).release()));
    }

    void WriteClass(const CRuntimeClass* cls);
    // Reads a class tag; `schema` receives the stored schema. Refuses object tags.
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, unsigned* schema = nullptr);

    // While an object's Serialize runs on loading: the schema stored with its class.
    // Nested objects do not change what the outer object sees after they are read.
    unsigned GetObjectSchema() const { return m_objectSchema; }
    void SetObjectSchema(unsigned schema) { m_objectSchema = schema; }

    QString m_strFileName;

private:
    struct LoadEntry {
        const CRuntimeClass* cls = nullptr;
        CObject* object = nullptr;
        std::uint16_t schema = 0;
        bool isClass = false;
        bool shareable = false;
    };
    struct ClassOrReference {
        const CRuntimeClass* cls = nullptr;
        std::uint16_t schema = 0;
        std::uint32_t reference = 0;
    };

    [[noreturn]] void fail(int cause, const QString& detail = QString()) const;
    void requireLoading() const;
    void requireStoring() const;
    void put(const void* data, std::size_t size);
    void get(void* data, std::size_t size);
    std::size_t refill();
    void writeIndexTag(std::uint32_t index, bool isClass);
    ClassOrReference readClassOrReference(const CRuntimeClass* requested);
    CObject* readObject(const CRuntimeClass* requested, bool owned);
    std::uint32_t nextMapIndex();

    CFile* m_file;
    bool m_loading;
    bool m_flushOnDelete;
    bool m_closed = false;
    std::vector<char> m_buffer;
    std::size_t m_bufferPos = 0; // next byte to read (loading)
    std::size_t m_bufferEnd = 0; // bytes held (loading) or written (storing)
    std::uint64_t m_fileLeft = 0; // loading: bytes of the file not yet in the buffer
    unsigned m_objectSchema = 0xFFFFFFFFu;
    int m_depth = 0;

    std::uint32_t m_mapCount = 1;
    std::unordered_map<const void*, std::uint32_t> m_storeMap;
    std::vector<LoadEntry> m_loadMap;
};

} // namespace platform
