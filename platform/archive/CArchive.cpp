/*
 * Reads and writes MFC-style binary archives over a CFile: little-endian numbers, counts, strings
 * and graphs of objects. The mode given at construction fixes the direction. Both directions share
 * m_buffer: when storing, the first m_bufferEnd bytes wait to be written; when loading, the unread
 * bytes lie between m_bufferPos and m_bufferEnd, and m_fileLeft counts what is still in the file.
 * Classes and objects draw map indexes from one sequence in the order they first appear, so
 * loading must follow the order of storing. A storing archive should end with Close, because the
 * destructor swallows write errors.
 */
#include "platform/archive/CArchive.h"

#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObject.h"
#include "platform/codepage/AnsiCodePage.h"

#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

// The loading archives of this thread, linked through their members: a plain pointer, so
// objects destroyed during the thread's own end still find it valid.
thread_local CArchive* CArchive::t_loadingArchives = nullptr;

namespace {

// A 16-bit tag opens a stored class or object: 0 is null, 0xFFFF announces a new class, and 0x8000
// marks a known class by index. 0x7FFF says that a 32-bit tag follows, whose top bit plays the
// part of 0x8000.
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassFlag = 0x80000000u;
constexpr std::uint32_t kMaxMapIndex = 0x7FFFFFFEu;
// MFC refuses class names of 64 bytes or more.
constexpr std::uint16_t kMaxClassNameLength = 63;
// Objects nest through recursive Serialize calls; damaged input must not exhaust the stack.
constexpr int kMaxDepth = 1000;

template<class T>
T fromLE(const unsigned char* bytes)
{
    return qFromLittleEndian<T>(bytes);
}

const unsigned char* bufferAt(const std::vector<char>& buffer, std::size_t at)
{
    return reinterpret_cast<const unsigned char*>(buffer.data()) + at;
}

// A load map entry is an object address or a class number shifted left with the low bit set: class
// 3 becomes 7. This works because object addresses are even.
constexpr std::uintptr_t kClassEntry = 1;

bool isClassEntry(std::uintptr_t entry)
{
    return (entry & kClassEntry) != 0;
}

CObject* objectOf(std::uintptr_t entry)
{
    return reinterpret_cast<CObject*>(entry);
}

std::uintptr_t entryOf(const CObject* object)
{
    return reinterpret_cast<std::uintptr_t>(object);
}

} // namespace

// Object address to map index, by open addressing in one block: objects are destroyed by
// the hundred thousand while an archive is still open, and a node per object would cost
// more than reading them. Addresses are never 0 (a free slot) or 1 (a forgotten one).
class CArchive::LoadedIndex {
public:
    // At most half the slots are in use, so a free slot is left to end each search in find. With
    // 64 slots, 32 of them used, the next insert rehashes first.
    void insert(const CObject* object, std::uint32_t index)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            rehash();
        Slot& slot = m_slots[find(entryOf(object), true)];
        if (slot.key == kFree)
            ++m_used;
        slot = {entryOf(object), index};
    }

    // The map index of the object, which is forgotten here; 0 when it is not known.
    std::uint32_t take(const CObject* object)
    {
        // An empty table has no slot to probe, and m_shift is still 64, too wide a shift for the
        // key.
        if (m_slots.empty())
            return 0;
        Slot& slot = m_slots[find(entryOf(object), false)];
        if (slot.key != entryOf(object))
            return 0;
        // Marking the slot free would cut the probe sequences that run through it and hide the
        // keys beyond.
        slot.key = kForgotten;
        return slot.index;
    }

private:
    struct Slot {
        std::uintptr_t key = kFree;
        std::uint32_t index = 0;
    };
    static constexpr std::uintptr_t kFree = 0;
    static constexpr std::uintptr_t kForgotten = 1;

    // The slot holding `key`, else the free slot ending its probe sequence (or, when
    // inserting, the first forgotten slot on the way).
    std::size_t find(std::uintptr_t key, bool inserting) const
    {
        const std::size_t mask = m_slots.size() - 1;
        // The high bits of a multiplicative hash are the well mixed ones.
        std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
        std::size_t reusable = SIZE_MAX;
        for (;; at = (at + 1) & mask) {
            const std::uintptr_t here = m_slots[at].key;
            if (here == key || here == kFree)
                return here == kFree && reusable != SIZE_MAX ? reusable : at;
            // A forgotten slot is only remembered here, as the key itself may still follow further
            // along; it is used once a free slot proves the key absent.
            if (inserting && here == kForgotten && reusable == SIZE_MAX)
                reusable = at;
        }
    }

    void rehash()
    {
        std::size_t live = 0;
        for (const Slot& slot : m_slots)
            live += slot.key > kForgotten ? 1 : 0;
        std::size_t size = 64;
        m_shift = 58;
        // The size grows to four slots for each live key and one more: 32 live keys need 132, so
        // 64 doubles twice to 256 and m_shift drops from 58 to 56. Forgotten slots do not count,
        // so the table can also keep its size or shrink.
        while (size < (live + 1) * 4) {
            size *= 2;
            --m_shift;
        }
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old) {
            if (slot.key > kForgotten) {
                m_slots[find(slot.key, true)] = slot;
                ++m_used;
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0; // slots live or forgotten
    int m_shift = 64; // 64 - log2 of the slot count
};

// The file must outlive the archive, which keeps using the pointer. A loading archive joins the
// front of this thread's list and must be destroyed on the same thread, as its destructor edits
// that list.
CArchive::CArchive(CFile* file, unsigned mode, int bufferSize)
    : m_file(file)
    , m_loading((mode & load) != 0)
    , m_flushOnDelete((mode & bNoFlushOnDelete) == 0)
    , m_buffer(static_cast<std::size_t>(std::max(bufferSize, 128)))
{
    if (!file)
        throw CInvalidArgException(QStringLiteral("CArchive without a file"));
    m_strFileName = file->GetFilePath();
    if (m_loading) {
        const std::uint64_t length = file->GetLength();
        const std::uint64_t position = file->GetPosition();
        m_fileLeft = length > position ? length - position : 0;
        m_loadMap.push_back(0); // index 0: the null object
        m_nextLoading = t_loadingArchives;
        if (m_nextLoading)
            m_nextLoading->m_previousLoading = this;
        t_loadingArchives = this;
    }
}

CArchive::~CArchive()
{
    if (m_loading) {
        if (m_previousLoading)
            m_previousLoading->m_nextLoading = m_nextLoading;
        else
            t_loadingArchives = m_nextLoading;
        if (m_nextLoading)
            m_nextLoading->m_previousLoading = m_previousLoading;
    }
    // An exception must not leave a destructor, so a failed write goes unreported here; Close
    // reports it.
    if (!m_closed && !m_loading && m_flushOnDelete) {
        try {
            Flush();
        } catch (...) {
        }
    }
}

void CArchive::fail(int cause, const QString& detail) const
{
    throw CArchiveException(cause, m_strFileName, detail);
}

void CArchive::requireLoading() const
{
    if (!m_loading)
        fail(CArchiveException::writeOnly);
}

void CArchive::requireStoring() const
{
    if (m_loading)
        fail(CArchiveException::readOnly);
}

void CArchive::Flush()
{
    if (m_closed || m_loading)
        return;
    if (m_bufferEnd > 0) {
        const std::size_t size = m_bufferEnd;
        // Emptied before the write, so that bytes whose write failed are not sent again by a later
        // Flush or the destructor.
        m_bufferEnd = 0;
        m_file->Write(m_buffer.data(), size);
    }
    m_file->Flush();
}

// The archive counts as closed only once Flush succeeds; if that throws, m_closed stays false. The
// CFile itself is not closed here.
void CArchive::Close()
{
    if (m_closed)
        return;
    Flush();
    m_closed = true;
}

void CArchive::Abort()
{
    m_closed = true;
    m_bufferEnd = 0;
}

std::uint64_t CArchive::GetBytesLeft() const
{
    return m_loading ? (m_bufferEnd - m_bufferPos) + m_fileLeft : 0;
}

// Lengths found in the input are checked here before memory is set aside for them, so a damaged
// length fails early.
void CArchive::CheckAvailable(std::uint64_t count) const
{
    if (count > GetBytesLeft())
        fail(CArchiveException::endOfFile, QStringLiteral("%1 bytes needed, %2 left").arg(count).arg(GetBytesLeft()));
}

void CArchive::put(const void* data, std::size_t size)
{
    if (m_closed)
        fail(CArchiveException::genericException, QStringLiteral("archive closed"));
    if (m_bufferEnd + size <= m_buffer.size()) {
        std::memcpy(m_buffer.data() + m_bufferEnd, data, size);
        m_bufferEnd += size;
        return;
    }
    // Waiting bytes must go out before the new ones to keep their order. With a 128-byte buffer
    // holding 100, a block of 50 first sends the 100 and then waits in the buffer, while a block
    // of 128 goes straight to the file.
    if (m_bufferEnd > 0) {
        m_file->Write(m_buffer.data(), m_bufferEnd);
        m_bufferEnd = 0;
    }
    if (size >= m_buffer.size()) {
        m_file->Write(data, size);
    } else {
        std::memcpy(m_buffer.data(), data, size);
        m_bufferEnd = size;
    }
}

// Moves the unread bytes to the front, then fills the rest of the buffer from the file, asking for
// no more than m_fileLeft. Returns the number of bytes added, 0 at the end of the file.
std::size_t CArchive::refill()
{
    if (m_bufferPos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_bufferPos, m_bufferEnd - m_bufferPos);
        m_bufferEnd -= m_bufferPos;
        m_bufferPos = 0;
    }
    const std::size_t room = m_buffer.size() - m_bufferEnd;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(room, m_fileLeft));
    std::size_t got = 0;
    while (got < wanted) {
        const std::uint64_t n = m_file->Read(m_buffer.data() + m_bufferEnd + got, wanted - got);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    m_bufferEnd += got;
    if (got < wanted)
        m_fileLeft = 0; // the file was shorter than it said
    else
        m_fileLeft -= got;
    return got;
}

void CArchive::get(void* data, std::size_t size)
{
    if (m_closed)
        fail(CArchiveException::genericException, QStringLiteral("archive closed"));
    if (m_bufferEnd - m_bufferPos >= size) {
        std::memcpy(data, m_buffer.data() + m_bufferPos, size);
        m_bufferPos += size;
        return;
    }
    CheckAvailable(size);
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // Direct reads wait until the buffer is empty, or they would overtake its bytes. With a
        // 128-byte buffer holding 10 unread, a request for 300 copies those 10 and then asks the
        // file for the other 290 directly.
        if (m_bufferPos == m_bufferEnd && size - done >= m_buffer.size()) {
            // Large blocks go straight from the file.
            const std::uint64_t n = m_file->Read(out + done, size - done);
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
            m_fileLeft -= std::min<std::uint64_t>(n, m_fileLeft);
            continue;
        }
        if (m_bufferPos == m_bufferEnd && refill() == 0)
            break;
        const std::size_t take = std::min(size - done, m_bufferEnd - m_bufferPos);
        std::memcpy(out + done, m_buffer.data() + m_bufferPos, take);
        m_bufferPos += take;
        done += take;
    }
    if (done < size)
        fail(CArchiveException::endOfFile);
}

// Reads what is left when count asks for more, and returns the number read; ReadExact throws
// instead.
std::uint64_t CArchive::Read(void* buffer, std::uint64_t count)
{
    requireLoading();
    const std::uint64_t n = std::min(count, GetBytesLeft());
    get(buffer, static_cast<std::size_t>(n));
    return n;
}

void CArchive::ReadExact(void* buffer, std::uint64_t count)
{
    requireLoading();
    CheckAvailable(count);
    get(buffer, static_cast<std::size_t>(count));
}

void CArchive::Write(const void* buffer, std::uint64_t count)
{
    requireStoring();
    put(buffer, static_cast<std::size_t>(count));
}

// Defines both operators for one number type, in little-endian order on any machine. Loading
// decodes straight from the buffer when the whole value lies there; get handles a value split
// across refills and throws on a closed archive, leaving the caller's value unchanged.
#define MEROVAST_ARCHIVE_NUMBER(Type)                                   \
    CArchive& CArchive::operator<<(Type value)                          \
    {                                                                   \
        requireStoring();                                               \
        unsigned char bytes[sizeof(Type)];                              \
        qToLittleEndian<Type>(value, bytes);                            \
        put(bytes, sizeof bytes);                                       \
        return *this;                                                   \
    }                                                                   \
    CArchive& CArchive::operator>>(Type& value)                         \
    {                                                                   \
        requireLoading();                                               \
        if (!m_closed && m_bufferEnd - m_bufferPos >= sizeof(Type)) {   \
            value = fromLE<Type>(bufferAt(m_buffer, m_bufferPos));      \
            m_bufferPos += sizeof(Type);                                \
            return *this;                                               \
        }                                                               \
        unsigned char bytes[sizeof(Type)];                              \
        get(bytes, sizeof bytes);                                       \
        value = fromLE<Type>(bytes);                                    \
        return *this;                                                   \
    }

MEROVAST_ARCHIVE_NUMBER(std::int8_t)
MEROVAST_ARCHIVE_NUMBER(std::uint8_t)
MEROVAST_ARCHIVE_NUMBER(std::int16_t)
MEROVAST_ARCHIVE_NUMBER(std::uint16_t)
MEROVAST_ARCHIVE_NUMBER(std::int32_t)
MEROVAST_ARCHIVE_NUMBER(std::uint32_t)
MEROVAST_ARCHIVE_NUMBER(std::int64_t)
MEROVAST_ARCHIVE_NUMBER(std::uint64_t)
MEROVAST_ARCHIVE_NUMBER(long long)
MEROVAST_ARCHIVE_NUMBER(unsigned long long)
#undef MEROVAST_ARCHIVE_NUMBER

CArchive& CArchive::operator<<(bool value)
{
    return *this << static_cast<std::uint8_t>(value ? 1 : 0);
}

CArchive& CArchive::operator>>(bool& value)
{
    std::uint8_t byte = 0;
    *this >> byte;
    value = byte != 0;
    return *this;
}

CArchive& CArchive::operator<<(float value)
{
    std::uint32_t bits;
    // Copying the bits keeps the value exact and leaves the byte order to the integer operator.
    std::memcpy(&bits, &value, sizeof bits);
    return *this << bits;
}

CArchive& CArchive::operator>>(float& value)
{
    std::uint32_t bits = 0;
    *this >> bits;
    std::memcpy(&value, &bits, sizeof bits);
    return *this;
}

CArchive& CArchive::operator<<(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return *this << bits;
}

CArchive& CArchive::operator>>(double& value)
{
    std::uint64_t bits = 0;
    *this >> bits;
    std::memcpy(&value, &bits, sizeof bits);
    return *this;
}

void CArchive::WriteCount(std::uint64_t count)
{
    // Counts up to 65534 take 2 bytes. 65535 itself is the mark for the long form, so it is
    // written as 0xFFFF followed by 32 bits, 6 bytes in all.
    if (count < 0xFFFF) {
        *this << static_cast<std::uint16_t>(count);
        return;
    }
    if (count > 0xFFFFFFFFu)
        fail(CArchiveException::genericException, QStringLiteral("count too large"));
    *this << std::uint16_t(0xFFFF) << static_cast<std::uint32_t>(count);
}

std::uint64_t CArchive::ReadCount()
{
    std::uint16_t word = 0;
    *this >> word;
    std::uint64_t count = word;
    if (word == 0xFFFF) {
        std::uint32_t dword = 0;
        *this >> dword;
        count = dword;
    }
    // Rejects a count that could not fit even at one byte for each element, before the caller
    // allocates for it.
    if (count > GetBytesLeft())
        fail(CArchiveException::endOfFile, QStringLiteral("count %1 beyond the %2 bytes left").arg(count).arg(GetBytesLeft()));
    return count;
}

// Writes 0xFF and 0xFFFE to mark UTF-16, then the length in code units, then the units. A text of
// 300 units starts with the bytes FF FE FF FF 2C 01, and 600 bytes follow.
CArchive& CArchive::operator<<(const QString& text)
{
    requireStoring();
    const auto length = static_cast<std::uint64_t>(text.size());
    *this << std::uint8_t(0xFF) << std::uint16_t(0xFFFE);
    // Each shorter form stops before the values that announce something else: 0xFF for the byte,
    // 0xFFFE and 0xFFFF for the word.
    if (length < 0xFF) {
        *this << static_cast<std::uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << std::uint8_t(0xFF) << static_cast<std::uint16_t>(length);
    } else {
        *this << std::uint8_t(0xFF) << std::uint16_t(0xFFFF) << static_cast<std::uint32_t>(length);
    }
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        put(text.utf16(), static_cast<std::size_t>(length) * 2);
    } else {
        for (QChar c : text)
            *this << static_cast<std::uint16_t>(c.unicode());
    }
    return *this;
}

// Texts with the 0xFFFE mark hold UTF-16 and count code units; the rest hold ANSI and count bytes,
// so 03 61 62 63 loads as "abc". The caller's text is replaced only after its bytes have been
// read, and keeps its old value if reading throws.
CArchive& CArchive::operator>>(QString& text)
{
    requireLoading();
    bool unicode = false;
    std::uint64_t length = 0;
    std::uint8_t byte = 0;
    *this >> byte;
    if (byte < 0xFF) {
        length = byte;
    } else {
        std::uint16_t word = 0;
        *this >> word;
        if (word == 0xFFFE) {
            unicode = true;
            *this >> byte;
            if (byte < 0xFF) {
                length = byte;
                word = 0;
            } else {
                *this >> word;
            }
        }
        // Here byte is the last length byte read, with or without the mark; 0xFF means that the
        // length is in word, or in the 32 bits after it when word is 0xFFFF.
        if (byte == 0xFF) {
            if (word == 0xFFFF) {
                std::uint32_t dword = 0;
                *this >> dword;
                length = dword;
            } else {
                length = word;
            }
        }
    }
    const std::uint64_t bytes = unicode ? length * 2 : length;
    CheckAvailable(bytes);
    if (unicode) {
        // A new text of the right size: resizing the old one would copy it first.
        QString loaded(static_cast<qsizetype>(length), Qt::Uninitialized);
        get(loaded.data(), static_cast<std::size_t>(bytes));
        if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (QChar& c : loaded)
                c = QChar(qFromLittleEndian(c.unicode()));
        }
        text = std::move(loaded);
    } else {
        QByteArray ansi(static_cast<qsizetype>(length), Qt::Uninitialized);
        get(ansi.data(), static_cast<std::size_t>(bytes));
        text = fromAnsi(ansi);
    }
    return *this;
}

QString CArchive::ReadString()
{
    QString text;
    *this >> text;
    return text;
}

std::uint32_t CArchive::nextMapIndex()
{
    if (m_mapCount > kMaxMapIndex)
        fail(CArchiveException::badIndex, QStringLiteral("too many objects"));
    return m_mapCount++;
}

void CArchive::writeIndexTag(std::uint32_t index, bool isClass)
{
    // Index 5 gives 0x0005 for an object and 0x8005 for a class. From 0x7FFF on the long form is
    // needed, since a short class tag would become 0xFFFF, the new-class tag.
    if (index < kBigObjectTag) {
        *this << static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << (isClass ? (kBigClassFlag | index) : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    requireStoring();
    if (!cls || !cls->IsSerializable())
        fail(CArchiveException::badClass, cls ? QString::fromLatin1(cls->m_lpszClassName) : QString());
    auto found = m_storeMap.find(cls);
    if (found != m_storeMap.end()) {
        writeIndexTag(found->second, true);
        return;
    }
    const auto nameLength = static_cast<std::uint16_t>(std::strlen(cls->m_lpszClassName));
    *this << kNewClassTag << cls->StoredSchema() << nameLength;
    put(cls->m_lpszClassName, nameLength);
    m_storeMap.emplace(cls, nextMapIndex());
}

// Objects are recognised by address, so each must stay alive until storing ends; another object at
// a freed address would be written as a reference to the first.
void CArchive::WriteObject(const CObject* object)
{
    requireStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    auto found = m_storeMap.find(object);
    if (found != m_storeMap.end()) {
        writeIndexTag(found->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Entered before Serialize, so an object that points back to this one stores a reference
    // instead of recursing without end. For the first object of a new class, the class takes index
    // n and the object n + 1.
    m_storeMap.emplace(object, nextMapIndex());
    const_cast<CObject*>(object)->Serialize(*this);
}

CArchive& CArchive::operator<<(const CObject* object)
{
    WriteObject(object);
    return *this;
}

CArchive::ClassOrReference CArchive::readClassOrReference(const CRuntimeClass* requested)
{
    requireLoading();
    std::uint16_t tag = 0;
    *this >> tag;
    std::uint32_t objectTag = 0;
    // A 16-bit tag is widened to the 32-bit layout: 0x8005 becomes 0x80000005, class index 5.
    if (tag == kBigObjectTag)
        *this >> objectTag;
    else
        objectTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    ClassOrReference result;
    // The raw tag is tested first, because 0xFFFF widened to 0x80007FFF would pass for a reference
    // to class index 0x7FFF.
    if (tag == kNewClassTag) {
        std::uint16_t schema = 0;
        std::uint16_t nameLength = 0;
        *this >> schema >> nameLength;
        if (nameLength > kMaxClassNameLength)
            fail(CArchiveException::badClass, QStringLiteral("class name of %1 bytes").arg(nameLength));
        char name[kMaxClassNameLength + 1] = {};
        get(name, nameLength);
        const QByteArray className(name, nameLength);
        const CRuntimeClass* cls = CRuntimeClass::FromName(className);
        if (!cls || !cls->IsSerializable())
            fail(CArchiveException::badClass, QStringLiteral("unknown class \"%1\"").arg(QString::fromLatin1(className)));
        // A different schema is accepted for versionable classes alone; readObject keeps the
        // stored one in m_objectSchema while the object loads.
        if (cls->StoredSchema() != schema && !cls->IsVersionable())
            fail(CArchiveException::badSchema, QStringLiteral("class \"%1\" schema %2").arg(QString::fromLatin1(className)).arg(schema));
        if (m_mapCount > kMaxMapIndex)
            fail(CArchiveException::badIndex, QStringLiteral("too many objects"));
        m_loadMap.push_back((static_cast<std::uintptr_t>(m_loadClasses.size()) << 1) | kClassEntry);
        m_loadClasses.push_back({cls, schema});
        ++m_mapCount;
        result.cls = cls;
        result.schema = schema;
    } else if (objectTag & kBigClassFlag) {
        const std::uint32_t index = objectTag & ~kBigClassFlag;
        if (index == 0 || index >= m_loadMap.size() || !isClassEntry(m_loadMap[index]))
            fail(CArchiveException::badIndex, QStringLiteral("class index %1").arg(index));
        const LoadedClass& loaded = m_loadClasses[m_loadMap[index] >> 1];
        result.cls = loaded.cls;
        result.schema = loaded.schema;
    } else {
        result.reference = objectTag;
        return result;
    }
    // Covers new and known classes; for a reference to an object, readObject checks the object
    // itself.
    if (requested && !result.cls->IsDerivedFrom(requested))
        fail(CArchiveException::badClass, QStringLiteral("\"%1\" where \"%2\" belongs")
                                              .arg(QString::fromLatin1(result.cls->m_lpszClassName),
                                                   QString::fromLatin1(requested->m_lpszClassName)));
    return result;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, unsigned* schema)
{
    const ClassOrReference read = readClassOrReference(requested);
    if (!read.cls)
        fail(CArchiveException::badClass, QStringLiteral("object tag where a class belongs"));
    if (schema)
        *schema = read.schema;
    return read.cls;
}

// Returns null for the null tag and the earlier object for a reference; otherwise it creates the
// object and lets it load itself. With owned set a reference is refused, because two owners would
// destroy the same object.
CObject* CArchive::readObject(const CRuntimeClass* requested, bool owned)
{
    const ClassOrReference read = readClassOrReference(requested);
    if (!read.cls) {
        const std::uint32_t index = read.reference;
        if (index == 0)
            return nullptr;
        if (index >= m_loadMap.size() || isClassEntry(m_loadMap[index]))
            fail(CArchiveException::badIndex, QStringLiteral("object index %1").arg(index));
        if (owned)
            fail(CArchiveException::badIndex, QStringLiteral("second reference to object %1").arg(index));
        // The entry is 0 once forget has cleared it, so a destroyed object is reported and not
        // returned.
        CObject* object = objectOf(m_loadMap[index]);
        if (!object)
            fail(CArchiveException::badIndex, QStringLiteral("reference to object %1, which is gone").arg(index));
        if (requested && !object->IsKindOf(requested))
            fail(CArchiveException::badClass, QStringLiteral("object %1 of class \"%2\"").arg(index).arg(QString::fromLatin1(object->GetRuntimeClass()->m_lpszClassName)));
        return object;
    }

    if (m_depth >= kMaxDepth)
        fail(CArchiveException::genericException, QStringLiteral("objects nested too deeply"));
    std::unique_ptr<CObject> object(read.cls->CreateObject());
    if (!object)
        fail(CArchiveException::badClass, QStringLiteral("class \"%1\" cannot be created").arg(QString::fromLatin1(read.cls->m_lpszClassName)));
    if (m_mapCount > kMaxMapIndex)
        fail(CArchiveException::badIndex, QStringLiteral("too many objects"));
    const std::size_t slot = m_loadMap.size();
    // Registered before Serialize, so references from inside the object resolve to it and its
    // index matches the one WriteObject gave out.
    m_loadMap.push_back(entryOf(object.get()));
    ++m_mapCount;
    // The reverse index exists only after forget has built it from the load map; from then on new
    // objects are added here.
    if (m_loadedIndex) {
        try {
            m_loadedIndex->insert(object.get(), static_cast<std::uint32_t>(slot));
        } catch (...) {
            m_loadMap[slot] = 0;
            throw;
        }
    }

    // Objects nested inside this one replace the schema, so it is restored on both ways out; after
    // an exception the unique_ptr also destroys the half-loaded object.
    const unsigned outerSchema = m_objectSchema;
    m_objectSchema = read.schema;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_depth;
        m_objectSchema = outerSchema;
        throw;
    }
    --m_depth;
    m_objectSchema = outerSchema;
    return object.release();
}

// The same pointer comes back for repeated references, so the caller must not delete once per
// call.
CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    return readObject(requested, false);
}

std::unique_ptr<CObject> CArchive::ReadOwnedObject(const CRuntimeClass* requested)
{
    return std::unique_ptr<CObject>(readObject(requested, true));
}

CArchive& CArchive::operator>>(CObject*& object)
{
    object = ReadObject(nullptr);
    return *this;
}

// Only archives of the calling thread are reached, so an object that dies while its archive is
// still loading must be destroyed on that archive's thread.
void CArchive::forgetDestroyed(const CObject* object) noexcept
{
    for (CArchive* archive = t_loadingArchives; archive; archive = archive->m_nextLoading)
        archive->forget(object);
}

void CArchive::forget(const CObject* object) noexcept
{
    // The index is built at the first forgotten object, so loads that destroy nothing pay nothing
    // for it. The loop starts at 1 to skip the null object.
    if (!m_loadedIndex) {
        try {
            auto index = std::make_unique<LoadedIndex>();
            for (std::size_t i = 1; i < m_loadMap.size(); ++i) {
                if (m_loadMap[i] != 0 && !isClassEntry(m_loadMap[i]))
                    index->insert(objectOf(m_loadMap[i]), static_cast<std::uint32_t>(i));
            }
            m_loadedIndex = std::move(index);
        } catch (...) {
            // Without memory for the index a walk finds the object all the same.
            std::replace(m_loadMap.begin(), m_loadMap.end(), entryOf(object), std::uintptr_t(0));
            return;
        }
    }
    // take gives 0 for an object this archive does not know, and slot 0 stays the null object.
    if (const std::uint32_t index = m_loadedIndex->take(object))
        m_loadMap[index] = 0;
}

} // namespace platform
