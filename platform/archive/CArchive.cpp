#include "platform/archive/CArchive.h"

#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObject.h"
#include "platform/codepage/AnsiCodePage.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace platform {
namespace {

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

} // namespace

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
        m_loadMap.emplace_back(); // index 0: the null object
    }
}

CArchive::~CArchive()
{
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
        m_bufferEnd = 0;
        m_file->Write(m_buffer.data(), size);
    }
    m_file->Flush();
}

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
    if (count > GetBytesLeft())
        fail(CArchiveException::endOfFile, QStringLiteral("count %1 beyond the %2 bytes left").arg(count).arg(GetBytesLeft()));
    return count;
}

CArchive& CArchive::operator<<(const QString& text)
{
    requireStoring();
    const auto length = static_cast<std::uint64_t>(text.size());
    *this << std::uint8_t(0xFF) << std::uint16_t(0xFFFE);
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
        text.resize(static_cast<qsizetype>(length));
        get(text.data(), static_cast<std::size_t>(bytes));
        if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (QChar& c : text)
                c = QChar(qFromLittleEndian(c.unicode()));
        }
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
    if (tag == kBigObjectTag)
        *this >> objectTag;
    else
        objectTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    ClassOrReference result;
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
        if (cls->StoredSchema() != schema && !cls->IsVersionable())
            fail(CArchiveException::badSchema, QStringLiteral("class \"%1\" schema %2").arg(QString::fromLatin1(className)).arg(schema));
        LoadEntry entry;
        entry.cls = cls;
        entry.schema = schema;
        entry.isClass = true;
        if (m_mapCount > kMaxMapIndex)
            fail(CArchiveException::badIndex, QStringLiteral("too many objects"));
        ++m_mapCount;
        m_loadMap.push_back(entry);
        result.cls = cls;
        result.schema = schema;
    } else if (objectTag & kBigClassFlag) {
        const std::uint32_t index = objectTag & ~kBigClassFlag;
        if (index == 0 || index >= m_loadMap.size() || !m_loadMap[index].isClass)
            fail(CArchiveException::badIndex, QStringLiteral("class index %1").arg(index));
        result.cls = m_loadMap[index].cls;
        result.schema = m_loadMap[index].schema;
    } else {
        result.reference = objectTag;
        return result;
    }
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

CObject* CArchive::readObject(const CRuntimeClass* requested, bool owned)
{
    const ClassOrReference read = readClassOrReference(requested);
    if (!read.cls) {
        const std::uint32_t index = read.reference;
        if (index == 0)
            return nullptr;
        if (index >= m_loadMap.size() || m_loadMap[index].isClass)
            fail(CArchiveException::badIndex, QStringLiteral("object index %1").arg(index));
        const LoadEntry& entry = m_loadMap[index];
        if (owned || !entry.shareable || !entry.object)
            fail(CArchiveException::badIndex, QStringLiteral("second reference to object %1").arg(index));
        if (requested && !entry.object->IsKindOf(requested))
            fail(CArchiveException::badClass, QStringLiteral("object %1 of class \"%2\"").arg(index).arg(QString::fromLatin1(entry.object->GetRuntimeClass()->m_lpszClassName)));
        return entry.object;
    }

    if (m_depth >= kMaxDepth)
        fail(CArchiveException::genericException, QStringLiteral("objects nested too deeply"));
    std::unique_ptr<CObject> object(read.cls->CreateObject());
    if (!object)
        fail(CArchiveException::badClass, QStringLiteral("class \"%1\" cannot be created").arg(QString::fromLatin1(read.cls->m_lpszClassName)));
    if (m_mapCount > kMaxMapIndex)
        fail(CArchiveException::badIndex, QStringLiteral("too many objects"));
    ++m_mapCount;
    const std::size_t slot = m_loadMap.size();
    LoadEntry entry;
    entry.cls = read.cls;
    entry.object = object.get();
    entry.shareable = !owned;
    m_loadMap.push_back(entry);

    const unsigned outerSchema = m_objectSchema;
    m_objectSchema = read.schema;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_depth;
        m_objectSchema = outerSchema;
        m_loadMap[slot].object = nullptr;
        throw;
    }
    --m_depth;
    m_objectSchema = outerSchema;
    return object.release();
}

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

} // namespace platform
