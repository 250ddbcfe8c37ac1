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
    // again, also for an object that an owning read (a collection's element) gave earlier.
    // `requested` (or null for any class) is the class the object must derive from.
    // A reference to an object destroyed meanwhile is refused. The archive is used on the
    // thread that made it.
    CObject* ReadObject(const CRuntimeClass* requested);
    // An object the caller owns alone: a back reference in its place is refused, so damaged
    // input can never make two owners of one object.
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
    friend class CObject;

    struct LoadedClass {
        const CRuntimeClass* cls = nullptr;
        std::uint16_t schema = 0;
    };
    struct ClassOrReference {
        const CRuntimeClass* cls = nullptr;
        std::uint16_t schema = 0;
        std::uint32_t reference = 0;
    };

    // Called as any object is destroyed: the loading archives of the thread stop handing
    // it out, so a later reference to it is refused instead of giving a dangling pointer.
    static void forgetDestroyed(const CObject* object) noexcept;
    void forget(const CObject* object) noexcept;

    static thread_local CArchive* t_loadingArchives;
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
    // Loading: one word per map index, the object's address, or for a class its place in
    // m_loadClasses shifted left and the low bit set; 0 for the null object and for an
    // object that failed to load or was destroyed since.
    std::vector<std::uintptr_t> m_loadMap;
    std::vector<LoadedClass> m_loadClasses;
    // Made at the first destruction of an object while loading: the map index of every
    // object loaded, so that forgetting one takes no walk over the whole map.
    class LoadedIndex;
    std::unique_ptr<LoadedIndex> m_loadedIndex;
    CArchive* m_previousLoading = nullptr;
    CArchive* m_nextLoading = nullptr;
};

} // namespace platform
