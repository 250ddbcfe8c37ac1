/*
 * Keeps a database of tables in memory and stores it as streams of one compound file. A table
 * holds records of a single id kind, sorted by id, and a record holds an object's class name and
 * serialized bytes. Objects are turned into bytes on saving and rebuilt through a factory on
 * loading, so callers never share an object with the database. Changes reach the file only through
 * Save or SaveAs, which write all tables together with a list of their names; Open reads that list
 * first and then the tables it names.
 */
#include "corestone/storage/objdb/F_MyDatabase.h"

#include "corestone/storage/objdb/CMyDatabaseExcept.h"
#include "corestone/storage/objdb/CRecordId.h"
#include "corestone/storage/objdb/IDbObjFactory.h"
#include "corestone/storage/docfile/vlStructuredFileImpl.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObject.h"
#include "platform/archive/CStringArray.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int kArchiveBuffer = 4096;
// This stream holds the table names, so SaveObj refuses it as a name for a table.
const QString kInfoStream = QStringLiteral("db.info");

struct Record {
    std::unique_ptr<db::CRecordId> id;
    QString className;
    QByteArray bytes;
};

struct CMyDbTable {
    QString name;
    db::CRecordId::TYPE kind = db::CRecordId::TYPE_LONG;
    std::vector<Record> records; // ascending by id

    // The first record whose id is not below `id`.
    std::vector<Record>::iterator lowerBound(const db::CRecordId& id)
    {
        // The binary search needs the records sorted and `id` of the table's kind: less_than is
        // false between kinds, which would make the first record the answer. The callers compare
        // kinds beforehand.
        return std::lower_bound(records.begin(), records.end(), id,
                                [](const Record& r, const db::CRecordId& key) { return r.id->less_than(key); });
    }
    Record* find(const db::CRecordId& id)
    {
        auto it = lowerBound(id);
        // The lower bound may be a greater id, so equality is tested too. Among ids 2, 5, 9 a
        // search for 7 stops at 9 and gives null.
        return it != records.end() && it->id->equals(id) ? &*it : nullptr;
    }

    QByteArray store() const
    {
        platform::CMemFile file;
        platform::CArchive ar(&file, platform::CArchive::store, kArchiveBuffer);
        // The layout is name, kind and record count, then for each record the id, class name, byte
        // count and bytes; load must read it in just this order.
        ar << name << static_cast<std::int32_t>(kind) << static_cast<std::int32_t>(records.size());
        for (const Record& record : records) {
            record.id->Save(ar);
            ar << record.className;
            ar.WriteCount(static_cast<std::uint64_t>(record.bytes.size()));
            ar.Write(record.bytes.constData(), static_cast<std::uint64_t>(record.bytes.size()));
        }
        // The archive writes through a buffer, so it is closed before the bytes are taken from the
        // file.
        ar.Close();
        return file.GetData();
    }

    // Throws the archive exception on damaged input.
    void load(const QByteArray& bytes)
    {
        platform::CMemFile file(bytes);
        platform::CArchive ar(&file, platform::CArchive::load, kArchiveBuffer);
        std::int32_t storedKind = 0;
        std::int32_t count = 0;
        ar >> name >> storedKind >> count;
        // The kind decides which id class reads the records, so a number outside the enum, or
        // TYPE_NONE, cannot be continued from.
        if (storedKind < db::CRecordId::TYPE_LONG || storedKind > db::CRecordId::TYPE_LONG64)
            throw platform::CArchiveException(platform::CArchiveException::badIndex, QString(), QStringLiteral("id kind %1").arg(storedKind));
        if (count < 0)
            throw platform::CArchiveException(platform::CArchiveException::badIndex, QString(), QStringLiteral("record count %1").arg(count));
        // The count is checked against the input before it is used to reserve memory.
        ar.CheckAvailable(static_cast<std::uint64_t>(count) * 4);
        kind = static_cast<db::CRecordId::TYPE>(storedKind);
        records.clear();
        records.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            Record record;
            // The id must exist in the right kind before Load, since the stored bytes do not
            // repeat the kind for each record.
            record.id = db::CRecordId::MakeId(kind);
            record.id->Load(ar);
            ar >> record.className;
            const std::uint64_t size = ar.ReadCount();
            record.bytes.resize(static_cast<qsizetype>(size));
            ar.ReadExact(record.bytes.data(), size);
            records.push_back(std::move(record));
        }
        // Files written elsewhere may not be in this order; lookups need it.
        std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id->less_than(*b.id); });
    }
};

} // namespace

class CMyDatabaseImpl : public vlStructuredFileImpl {
public:
    QString path;
    std::map<QString, std::unique_ptr<CMyDbTable>> tables;

    bool writeAll()
    {
        QStringList names;
        std::vector<std::pair<QString, QByteArray>> streams;
        for (const auto& [name, table] : tables) {
            names.append(name);
            // Each table becomes one stream under its map key, the same name that goes into the
            // list.
            streams.emplace_back(name, table->store());
        }
        platform::CMemFile info;
        {
            platform::CArchive ar(&info, platform::CArchive::store, kArchiveBuffer);
            platform::CStringArray(names).Serialize(ar);
            ar.Close();
        }
        // The list of names goes in front of the tables.
        streams.emplace(streams.begin(), kInfoStream, info.GetData());
        return Root().writeStreams(streams);
    }

    bool readAll()
    {
        // Tables collect in a local map, so a missing stream or a damaged table gives false and
        // leaves `tables` as it was. One bad table fails the whole read.
        std::map<QString, std::unique_ptr<CMyDbTable>> loaded;
        try {
            const auto info = Root().readStream(kInfoStream);
            if (!info)
                return false;
            platform::CStringArray names;
            {
                platform::CMemFile file(*info);
                platform::CArchive ar(&file, platform::CArchive::load, kArchiveBuffer);
                names.Serialize(ar);
            }
            for (const QString& name : names.texts()) {
                const auto bytes = Root().readStream(name);
                if (!bytes)
                    return false;
                auto table = std::make_unique<CMyDbTable>();
                table->load(*bytes);
                // The listed name wins over the one inside the stream, so a table's name and its
                // map key agree.
                table->name = name;
                loaded[name] = std::move(table);
            }
        } catch (const platform::CException&) {
            return false;
        }
        tables = std::move(loaded);
        return true;
    }
};

namespace db {

IDbObjFactory::~IDbObjFactory() = default;

F_MyDatabase::F_MyDatabase()
    : m_impl(std::make_unique<CMyDatabaseImpl>())
{
}

// A moved-from database has no m_impl, which is why the methods below test it first.
F_MyDatabase::F_MyDatabase(F_MyDatabase&& other) noexcept = default;
F_MyDatabase& F_MyDatabase::operator=(F_MyDatabase&& other) noexcept = default;
F_MyDatabase::~F_MyDatabase() = default;

bool F_MyDatabase::Open(const QString& path)
{
    // A path that is not an existing file is turned down before anything is cleared, so the
    // current database stays in use.
    if (!m_impl || !QFileInfo(path).isFile())
        return false;
    // From here on the old content is gone: a later failure leaves no tables and an empty path,
    // and Save then returns false.
    m_impl->tables.clear();
    m_impl->path.clear();
    if (!m_impl->Open(path))
        return false;
    if (!m_impl->readAll()) {
        m_impl->Close();
        return false;
    }
    m_impl->path = path;
    return true;
}

bool F_MyDatabase::Save()
{
    if (!m_impl || m_impl->path.isEmpty() || !m_impl->HasRoot())
        return false;
    return m_impl->writeAll();
}

bool F_MyDatabase::SaveAs(const QString& path)
{
    if (!m_impl)
        return false;
    // Paths are compared as text; the same text means the file is already open and can be written
    // directly.
    if (!m_impl->path.isEmpty() && path == m_impl->path)
        return Save();
    // Closing affects the file only. The tables stay in memory and are written in full to the new
    // path.
    m_impl->Close();
    m_impl->path.clear();
    // An existing file is opened, and one is created only when that fails. If both fail the path
    // stays empty, so Save returns false until a SaveAs succeeds.
    if (!m_impl->Open(path) && !m_impl->Create(path))
        return false;
    m_impl->path = path;
    return m_impl->writeAll();
}

std::unique_ptr<platform::CObject> F_MyDatabase::LoadObj(const QString& table, const CRecordId* id, const IDbObjFactory* factory) const
{
    if (!m_impl || !id || !factory)
        return nullptr;
    auto found = m_impl->tables.find(table);
    // A different kind means the record cannot be there, and it must not reach the binary search.
    if (found == m_impl->tables.end() || found->second->kind != id->GetType())
        return nullptr;
    const Record* record = found->second->find(*id);
    if (!record)
        return nullptr;
    // The stored class name tells the factory what to create; null from it means the class is
    // unknown to it, and the bytes are left unread.
    std::unique_ptr<platform::CObject> object = factory->CreateObj(record->className);
    if (!object)
        return nullptr;
    platform::CMemFile file(record->bytes);
    platform::CArchive ar(&file, platform::CArchive::load, kArchiveBuffer);
    // An exception thrown while reading damaged bytes passes on to the caller; it is not turned
    // into null.
    object->Serialize(ar);
    return object;
}

void F_MyDatabase::SaveObj(const QString& table, const CRecordId* id, const platform::CObject& object)
{
    if (!m_impl || !id || id->GetType() == CRecordId::TYPE_NONE)
        throw CMyDatabaseExcept();
    if (table == kInfoStream || !platform::CompoundFile::isValidStreamName(table))
        throw CMyDatabaseExcept();
    // The first id saved fixes a table's kind, and later ids of another kind are refused.
    auto found = m_impl->tables.find(table);
    if (found != m_impl->tables.end() && found->second->kind != id->GetType())
        throw CMyDatabaseExcept();

    // The object is serialized before any table is touched, so an exception here neither creates a
    // table nor changes a record.
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store, kArchiveBuffer);
        // Serialize is not const because it also loads; with a storing archive it is expected only
        // to read the object.
        const_cast<platform::CObject&>(object).Serialize(ar);
        ar.Close();
    }
    const QString className = QString::fromLatin1(object.GetRuntimeClass()->m_lpszClassName);

    if (found == m_impl->tables.end()) {
        auto created = std::make_unique<CMyDbTable>();
        created->name = table;
        created->kind = id->GetType();
        found = m_impl->tables.emplace(table, std::move(created)).first;
    }
    CMyDbTable& target = *found->second;
    auto position = target.lowerBound(*id);
    // An equal id has its class name and bytes replaced, so a table built through SaveObj keeps
    // one record per id.
    if (position != target.records.end() && position->id->equals(*id)) {
        position->className = className;
        position->bytes = file.GetData();
        return;
    }
    Record record;
    // The database keeps its own copy of the id, so the caller's may be destroyed afterwards.
    record.id = id->Clone();
    record.className = className;
    record.bytes = file.GetData();
    // Inserting at the lower bound keeps the order: saving 7 among 2, 5, 9 puts it before 9.
    target.records.insert(position, std::move(record));
}

bool F_MyDatabase::DeleteObj(const QString& table, const CRecordId* id)
{
    if (!m_impl || !id)
        return false;
    auto found = m_impl->tables.find(table);
    if (found == m_impl->tables.end() || found->second->kind != id->GetType())
        return false;
    CMyDbTable& target = *found->second;
    auto position = target.lowerBound(*id);
    if (position == target.records.end() || !position->id->equals(*id))
        return false;
    // Erasing keeps the rest in order. A table that loses its last record stays, along with its
    // kind, and is still written.
    target.records.erase(position);
    return true;
}

} // namespace db
