/*
 * Reads and writes typed values under one current registry key. Open, VerifyKey and CreateKey set
 * m_key, and the Read and Write overloads act on it, turning their type into bytes or back around
 * writeValue and readValue. Numbers are stored little-endian and texts as UTF-16, while
 * collections, rectangles and points take the archive form of an array. The last result code,
 * value type and size are kept as state beside the 1 or 0 returned.
 */
#include "corestone/services/Registry.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CStringArray.h"

#include <QPoint>
#include <QRect>
#include <QtEndian>

namespace misc {
namespace {

using namespace platform;

// Room the values of collections and rectangles are read with; a larger value fails.
constexpr qsizetype collectionRoom = 4096;
constexpr qsizetype rectRoom = 30;
// 22 bytes: a two-byte count and five four-byte numbers, the form in which Write stores a point.
constexpr qsizetype pointRoom = 2 + 5 * 4;

// A collection's archive form, as its Serialize writes it.
template<class Collection>
QByteArray archiveForm(const Collection& collection)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Serialize serves both directions and so is not const; the cast holds only while storing
        // leaves the collection unchanged.
        const_cast<Collection&>(collection).Serialize(ar);
        ar.Close();
    }
    return file.GetData();
}

// Loads `collection` from its archive form; false when the bytes are damaged or longer
// than the collection they hold.
template<class Collection>
bool loadArchiveForm(const QByteArray& bytes, Collection& collection)
{
    // Serialize may throw with the collection half filled, so the Read methods pass a local one
    // and copy it out only on success.
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        collection.Serialize(ar);
        return ar.GetBytesLeft() == 0;
    } catch (const CException&) {
        return false;
    }
}

// Gives a QStringList an archive form, a count followed by that many strings, so that it can go
// through the two templates above.
class TextList : public CObject {
public:
    QStringList texts;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<std::uint64_t>(texts.size()));
            for (const QString& text : std::as_const(texts))
                ar << text;
            return;
        }
        const std::uint64_t count = ar.ReadCount();
        // Filled aside and moved in at the end, so a throw midway leaves texts as it was.
        QStringList loaded;
        for (std::uint64_t i = 0; i < count; ++i)
            loaded.append(ar.ReadString());
        texts = std::move(loaded);
    }
};

// Low byte first on any host: 258 gives 02 01 00 00.
QByteArray dwordBytes(quint32 value)
{
    QByteArray data(4, '\0');
    qToLittleEndian(value, data.data());
    return data;
}

} // namespace

CRegistry::CRegistry(const platform::RegistryKey& root)
    : m_key(root)
{
}

CRegistry::~CRegistry()
{
    Close();
}

void CRegistry::Close()
{
    m_key.close();
}

// Keeps the result code for later queries and turns it into the 1 or 0 that the callers return.
int CRegistry::record(long result)
{
    m_lastResult = result;
    return result == ERROR_SUCCESS ? 1 : 0;
}

int CRegistry::openKey(const platform::RegistryKey& parent, const QString& subKey)
{
    RegistryKey opened;
    const long result = parent.openKey(subKey, opened);
    // A failed open leaves no current key, so later writes cannot land in the previous one.
    m_key = opened;
    return record(result);
}

int CRegistry::Open(const platform::RegistryKey& root, const QString& subKey)
{
    // Only Open sets m_path; VerifyKey and CreateKey change the current key without touching it.
    m_path = subKey;
    return openKey(root, subKey);
}

// Not a pure test: the key it finds becomes the current one.
int CRegistry::VerifyKey(const platform::RegistryKey& root, const QString& subKey)
{
    return openKey(root, subKey);
}

int CRegistry::VerifyKey(const QString& subKey)
{
    // The path is relative to the current key, so calls descend: "a" and then "b" ends at b under
    // a. The copy keeps the parent apart from m_key, which openKey assigns.
    const RegistryKey parent = m_key;
    return openKey(parent, subKey);
}

int CRegistry::CreateKey(const platform::RegistryKey& root, const QString& subKey)
{
    RegistryKey created;
    const long result = root.createKey(subKey, created, true);
    // Assigned even when the call fails, as in openKey.
    m_key = created;
    return record(result);
}

// Leaves the value's type and size in m_lastKind and m_lastSize; the data itself is dropped.
int CRegistry::VerifyValue(const QString& name)
{
    QByteArray data;
    const int found = record(m_key.queryValue(name, &m_lastKind, &data));
    m_lastSize = data.size();
    return found;
}

int CRegistry::DeleteValue(const QString& name)
{
    return record(m_key.deleteValue(name));
}

// Removes a key below root, not a value of the current key; m_key plays no part.
int CRegistry::DeleteValueKey(const platform::RegistryKey& root, const QString& subKey)
{
    return record(root.deleteKey(subKey));
}

int CRegistry::writeValue(const QString& name, quint32 kind, const QByteArray& data)
{
    // Set before the call, so type and size describe the attempted value even when writing fails.
    m_lastKind = kind;
    m_lastSize = data.size();
    return record(m_key.setValue(name, kind, data));
}

// Fetches the bytes for the Read overloads. A room of 0 sets no limit, and REG_NONE as kind
// accepts any type. A value larger than room leaves ERROR_MORE_DATA in m_lastResult, whereas a
// wrong type returns false with m_lastResult still at success.
bool CRegistry::readValue(const QString& name, quint32 kind, qsizetype room, QByteArray& data)
{
    if (!record(m_key.queryValue(name, &m_lastKind, &data)))
        return false;
    m_lastSize = data.size();
    if (room > 0 && data.size() > room) {
        m_lastResult = ERROR_MORE_DATA;
        return false;
    }
    return kind == REG_NONE || m_lastKind == kind;
}

int CRegistry::Write(const QString& name, int value)
{
    // The cast keeps the bits: -1 is stored as FF FF FF FF, and the cast in Read turns it back
    // into -1.
    return writeValue(name, REG_DWORD, dwordBytes(static_cast<quint32>(value)));
}

int CRegistry::Write(const QString& name, quint32 value)
{
    return writeValue(name, REG_DWORD, dwordBytes(value));
}

int CRegistry::Write(const QString& name, const QString& text)
{
    // Two bytes for each UTF-16 unit, low byte first: "A" gives 41 00.
    QByteArray data(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), data.data());
    return writeValue(name, REG_SZ, data);
}

int CRegistry::Write(const QString& name, const platform::CByteArray& bytes)
{
    return writeValue(name, REG_BINARY, archiveForm(bytes));
}

int CRegistry::Write(const QString& name, const platform::CWordArray& words)
{
    return writeValue(name, REG_BINARY, archiveForm(words));
}

int CRegistry::Write(const QString& name, const platform::CDWordArray& dwords)
{
    return writeValue(name, REG_BINARY, archiveForm(dwords));
}

int CRegistry::Write(const QString& name, const platform::CStringArray& texts)
{
    return writeValue(name, REG_BINARY, archiveForm(texts));
}

int CRegistry::Write(const QString& name, const QStringList& texts)
{
    TextList list;
    list.texts = texts;
    return writeValue(name, REG_BINARY, archiveForm(list));
}

int CRegistry::Write(const QString& name, const QRect& rect)
{
    // The order top, bottom, left, right must match the indices in Read. QRect's right is left +
    // width - 1, and setCoords takes the same inclusive edges, so the rectangle comes back
    // unchanged.
    const CDWordArray form(std::vector<std::uint32_t>{static_cast<quint32>(rect.top()), static_cast<quint32>(rect.bottom()),
                                                      static_cast<quint32>(rect.left()), static_cast<quint32>(rect.right()), 0});
    return writeValue(name, REG_BINARY, archiveForm(form));
}

int CRegistry::Write(const QString& name, const QPoint& point)
{
    // Five numbers as for a rectangle, with x and y first; Read takes just these two.
    const CDWordArray form(
        std::vector<std::uint32_t>{static_cast<quint32>(point.x()), static_cast<quint32>(point.y()), 0, 0, 0});
    return writeValue(name, REG_BINARY, archiveForm(form));
}

int CRegistry::Read(const QString& name, int& value)
{
    quint32 number = 0;
    if (!Read(name, number))
        return 0;
    value = static_cast<int>(number);
    return 1;
}

int CRegistry::Read(const QString& name, quint32& value)
{
    QByteArray data;
    // The type is not checked, only that the value has at most four bytes. Bytes 05 01 are padded
    // to 05 01 00 00 and give 261.
    if (!readValue(name, REG_NONE, 4, data))
        return 0;
    // A shorter value fills the low bytes, as it would land in a zeroed four-byte buffer.
    data.resize(4, '\0');
    value = qFromLittleEndian<quint32>(data.constData());
    return 1;
}

int CRegistry::Read(const QString& name, QString& text)
{
    QByteArray data;
    // Two types are accepted, which readValue cannot express, so the type is tested here after the
    // query has set m_lastKind.
    if (!readValue(name, REG_NONE, 0, data) || (m_lastKind != REG_SZ && m_lastKind != REG_EXPAND_SZ))
        return 0;
    // The division drops an odd last byte.
    QString read(data.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(data.constData(), read.size(), read.data());
    // The text ends at the first zero, so a stored terminator and whatever follows it are left
    // out.
    const qsizetype zero = read.indexOf(QChar(0));
    if (zero >= 0)
        read.truncate(zero);
    text = read;
    return 1;
}

int CRegistry::Read(const QString& name, QStringList& texts)
{
    QByteArray data;
    TextList list;
    if (!readValue(name, REG_BINARY, collectionRoom, data) || !loadArchiveForm(data, list))
        return 0;
    // Takes the stored list at its full length, unlike the array overloads below.
    texts = list.texts;
    return 1;
}

int CRegistry::Read(const QString& name, platform::CByteArray& bytes)
{
    QByteArray data;
    CByteArray loaded;
    if (!readValue(name, REG_BINARY, collectionRoom, data) || !loadArchiveForm(data, loaded))
        return 0;
    QByteArray sized = loaded.bytes();
    // The caller's array sets the size and must have it before the call: with 4 bytes, a stored 6
    // loses its last two and a stored 3 gains a zero, while an empty array stays empty although 1
    // is returned.
    sized.resize(bytes.GetSize(), '\0');
    bytes.setBytes(sized);
    return 1;
}

int CRegistry::Read(const QString& name, platform::CWordArray& words)
{
    QByteArray data;
    CWordArray loaded;
    if (!readValue(name, REG_BINARY, collectionRoom, data) || !loadArchiveForm(data, loaded))
        return 0;
    // Fitted to the caller's word count, as in the byte overload, with zeros for missing words.
    loaded.words().resize(words.words().size(), 0);
    words.words() = loaded.words();
    return 1;
}

int CRegistry::Read(const QString& name, platform::CDWordArray& dwords)
{
    QByteArray data;
    CDWordArray loaded;
    if (!readValue(name, REG_BINARY, collectionRoom, data) || !loadArchiveForm(data, loaded))
        return 0;
    // Cut or filled with zeros to the caller's number of elements.
    loaded.dwords().resize(dwords.dwords().size(), 0);
    dwords.dwords() = loaded.dwords();
    return 1;
}

int CRegistry::Read(const QString& name, platform::CStringArray& texts)
{
    QByteArray data;
    CStringArray loaded;
    if (!readValue(name, REG_BINARY, collectionRoom, data) || !loadArchiveForm(data, loaded))
        return 0;
    QStringList sized = loaded.texts();
    // The caller's count must be taken before RemoveAll empties the array; missing entries become
    // empty strings.
    sized.resize(texts.GetSize());
    texts.RemoveAll();
    for (const QString& text : std::as_const(sized))
        texts.Add(text);
    return 1;
}

int CRegistry::Read(const QString& name, QRect& rect)
{
    QByteArray data;
    CDWordArray form;
    // The size test comes last, once form is loaded, and guards the indexing below.
    if (!readValue(name, REG_BINARY, rectRoom, data) || !loadArchiveForm(data, form) || form.GetSize() < 4)
        return 0;
    const auto& v = form.dwords();
    // setCoords takes left, top, right, bottom, which the stored order holds at 2, 0, 3 and 1.
    rect.setCoords(static_cast<int>(v[2]), static_cast<int>(v[0]), static_cast<int>(v[3]), static_cast<int>(v[1]));
    return 1;
}

int CRegistry::Read(const QString& name, QPoint& point)
{
    QByteArray data;
    CDWordArray form;
    // Two numbers are enough; further ones are ignored, and on failure point keeps its value.
    if (!readValue(name, REG_BINARY, pointRoom, data) || !loadArchiveForm(data, form) || form.GetSize() < 2)
        return 0;
    point = QPoint(static_cast<int>(form.dwords()[0]), static_cast<int>(form.dwords()[1]));
    return 1;
}

} // namespace misc
