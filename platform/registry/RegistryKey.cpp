/*
 * Keeps a tree of keys and values in memory and mirrors its persistent part in one JSON file that
 * several processes may share. Reads take the store's mutex, call refresh() to reload the file if
 * its stamp changed, then look the key up. Changes go through Store::change(), which also takes a
 * file lock, refreshes, runs a lambda on the nodes and saves if a persistent key was touched.
 * RegistryKey objects hold shared pointers to nodes, so reloading merges into the existing nodes
 * instead of replacing them, and a removed node stays alive but flagged as deleted.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/file/FileReplacer.h"
#include "platform/file/WriteFailureNotice.h"
#include "platform/folders/AppFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace registry_detail {

// One entry of a key. The name keeps the spelling of the last write, while the map around it is
// keyed by the folded name.
struct Value {
    QString name;
    quint32 kind = REG_NONE;
    QByteArray data;
};

// A key in memory. It is owned by its parent's map and by any RegistryKey open on it, so it can
// outlive its removal from the tree.
struct Node {
    QString name;
    // Set once by makeChild() and never changed later. Volatile keys are neither written to the
    // file nor touched when merge() meets them.
    bool isVolatile = false;
    bool deleted = false;
    // Not owning; null for a root and for a deleted node. markDeleted() clears it because the
    // parent may be freed while an open key still holds this node.
    Node* parent = nullptr;
    // Keyed by the case-folded name; the entries keep the name as it was written.
    std::map<QString, std::shared_ptr<Node>> children;
    std::map<QString, Value> values;
};

} // namespace registry_detail

namespace {

using registry_detail::Node;
using registry_detail::Value;
using NodePtr = std::shared_ptr<Node>;

constexpr int rootCount = 5;
// The position of each name is the root's index in Store, and RegistryRoot values are used
// directly as that index. The names also begin every path in the store file, so changing one makes
// existing files unreadable.
const char* const rootNames[rootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                          "HKEY_CURRENT_CONFIG"};
// Counted in UTF-16 units. Checked both when a path is split and when the file is read; a name
// accepted only by the first check would make the saved file count as damaged.
constexpr int maxKeyNameLength = 255;
// Levels below the root, the root itself not counted. createKey() and keysFromJson() must agree on
// it, and it also bounds the recursion in merge() and markDeleted().
constexpr int maxDepth = 512;
const QString formatName = QStringLiteral("vorlin-registry");
// A file with any other number is handled as a damaged one: its keys are not loaded, and the next
// save sets it aside.
constexpr int formatVersion = 1;

// Every lookup, insertion and removal in the maps must go through this, so that "Software" and
// "SOFTWARE" reach the same entry.
QString folded(const QString& name)
{
    return name.toCaseFolded();
}

// Tells whether the store file changed since it was read: every write replaces the file by a
// rename, so a new inode or time stamp means another writer was there.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // A stat that fails for whatever reason gives the same stamp as a missing file.
    static FileStamp of(const QString& path)
    {
        FileStamp stamp;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            stamp.exists = true;
            stamp.device = info.st_dev;
            stamp.inode = info.st_ino;
            stamp.size = info.st_size;
            stamp.modified = info.st_mtim;
        }
        return stamp;
    }
    // Two stamps of a missing file are equal, so a store without a file is not loaded again on
    // each call.
    bool operator==(const FileStamp& o) const
    {
        if (exists != o.exists)
            return false;
        return !exists
            || (device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
                && modified.tv_nsec == o.modified.tv_nsec);
    }
};

// Flags the whole subtree, volatile keys included, so that keys still open on any part of it
// report ERROR_KEY_DELETED. It does not take the node out of its parent's map; the caller does
// that, and must do it first where it needs node.parent.
void markDeleted(Node& node)
{
    node.deleted = true;
    node.parent = nullptr;
    for (auto& [key, child] : node.children)
        markDeleted(*child);
    node.children.clear();
    node.values.clear();
}

// Replaces an entry with the same folded name without marking the old node as deleted, so callers
// look for an existing child first.
NodePtr makeChild(Node& parent, const QString& name, bool isVolatile)
{
    auto child = std::make_shared<Node>();
    child->name = name;
    child->isVolatile = isVolatile;
    child->parent = &parent;
    parent.children[folded(name)] = child;
    return child;
}

// ---- the file form --------------------------------------------------------------------------
// A flat list of keys, each with its full path, so deep keys never nest the file.

QJsonArray valuesToJson(const Node& node)
{
    // Data goes out as base64 because it may hold any bytes, and the kind as a 64-bit number
    // because a quint32 can exceed the range of int.
    QJsonArray values;
    for (const auto& [key, value] : node.values) {
        values.append(QJsonObject{{QStringLiteral("name"), value.name},
                                  {QStringLiteral("kind"), static_cast<qint64>(value.kind)},
                                  {QStringLiteral("data"), QString::fromLatin1(value.data.toBase64())}});
    }
    return values;
}

// The persistent keys below `root` (and the root when it holds values), parents first.
void appendKeys(const Node& root, QJsonArray& keys)
{
    // An explicit stack instead of recursion. Children are pushed in reverse so they come off in
    // map order: a root with A (holding B) and C yields A, A\B, C, which keeps the file's order
    // stable between saves.
    std::vector<std::pair<const Node*, QString>> pending{{&root, root.name}};
    while (!pending.empty()) {
        // A copy, since pop_back() destroys the element.
        const auto [node, path] = pending.back();
        pending.pop_back();
        // A key below the root is listed even without values, otherwise an empty key would be gone
        // after the next load.
        if (node != &root || !node->values.empty()) {
            QJsonObject object{{QStringLiteral("path"), path}};
            if (!node->values.empty())
                object.insert(QStringLiteral("values"), valuesToJson(*node));
            keys.append(object);
        }
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            // Skipping a volatile key skips its whole subtree, which loses nothing: createKey()
            // refuses persistent keys below volatile ones.
            if (!it->second->isVolatile)
                pending.emplace_back(it->second.get(), path + u'\\' + it->second->name);
        }
    }
}

// Stops at the first bad entry with `error` set, possibly leaving `node` half filled; load() then
// throws away everything read.
bool valuesFromJson(const QJsonValue& values, Node& node, const QString& where, QString& error)
{
    // A missing "values" is fine, as appendKeys() leaves it out for a key without values; the loop
    // then runs over an empty array.
    if (!values.isUndefined() && !values.isArray()) {
        error = QStringLiteral("\"values\" of %1 is not a list").arg(where);
        return false;
    }
    for (const QJsonValue& entry : values.toArray()) {
        const QJsonObject v = entry.toObject();
        const QJsonValue name = v.value(QStringLiteral("name"));
        const QJsonValue kind = v.value(QStringLiteral("kind"));
        const QJsonValue data = v.value(QStringLiteral("data"));
        // JSON numbers are doubles, so the kind must be proved whole and within 32 bits. The range
        // tests come before the cast because converting an out-of-range double to an integer is
        // undefined. For example 2.5 casts to 2, differs from it, and is refused.
        const double kindNumber = kind.toDouble(-1);
        if (!entry.isObject() || !name.isString() || !kind.isDouble() || !data.isString() || kindNumber < 0
            || kindNumber > 0xFFFFFFFFu || kindNumber != static_cast<double>(static_cast<quint64>(kindNumber))) {
            error = QStringLiteral("a value of %1 is malformed").arg(where);
            return false;
        }
        const auto decoded =
            QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            error = QStringLiteral("the data of value \"%1\" of %2 is not base64").arg(name.toString(), where);
            return false;
        }
        Value value{name.toString(), static_cast<quint32>(kindNumber), *decoded};
        // emplace() does not overwrite, so two names differing only in case, such as "Path" and
        // "PATH", are reported as a duplicate.
        if (!node.values.emplace(folded(value.name), value).second) {
            error = QStringLiteral("value \"%1\" of %2 appears twice").arg(value.name, where);
            return false;
        }
    }
    return true;
}

// Compares exactly, unlike key names below the root; -1 means no such root.
int rootIndexOf(const QString& name)
{
    for (int i = 0; i < rootCount; ++i) {
        if (name == QLatin1StringView(rootNames[i]))
            return i;
    }
    return -1;
}

// Reads the list of keys into `disk`; keys missing between a root and a listed key are made.
bool keysFromJson(const QJsonArray& keys, std::array<Node, rootCount>& disk, QString& error)
{
    // Duplicates are tracked apart from the tree, because a node may already exist merely as the
    // parent of a key listed earlier, and that is allowed.
    std::set<QString> listed;
    for (const QJsonValue& entry : keys) {
        const QString path = entry.toObject().value(QStringLiteral("path")).toString();
        // Splitting an empty path still gives one empty name, so front() is valid and the root
        // lookup refuses it. "HKEY_CURRENT_USER\A\B" gives three names: the root and two levels,
        // walked from index 1.
        const QStringList names = path.split(u'\\');
        const int root = rootIndexOf(names.front());
        if (!entry.isObject() || root < 0 || names.size() - 1 > maxDepth) {
            error = QStringLiteral("key \"%1\" has no valid path").arg(path);
            return false;
        }
        if (!listed.insert(folded(path)).second) {
            error = QStringLiteral("key \"%1\" appears twice").arg(path);
            return false;
        }
        Node* node = &disk[root];
        for (qsizetype i = 1; i < names.size(); ++i) {
            const QString& name = names[i];
            if (name.isEmpty() || name.size() > maxKeyNameLength) {
                error = QStringLiteral("key \"%1\" has no valid path").arg(path);
                return false;
            }
            const auto it = node->children.find(folded(name));
            node = it != node->children.end() ? it->second.get() : makeChild(*node, name, false).get();
        }
        if (!valuesFromJson(entry.toObject().value(QStringLiteral("values")), *node, path, error))
            return false;
    }
    return true;
}

// Brings the persistent part of `live` to what the file holds, keeping the nodes that open
// keys refer to and the volatile keys of this process.
void merge(Node& live, Node& disk)
{
    live.values = std::move(disk.values);
    for (auto it = live.children.begin(); it != live.children.end();) {
        Node& child = *it->second;
        // The volatile key stays, and since the second loop finds its name in the map, a
        // persistent key of the same name on disk is not added beside it.
        if (child.isVolatile) {
            ++it;
            continue;
        }
        const auto found = disk.children.find(it->first);
        if (found == disk.children.end()) {
            // Another writer removed this key. Volatile keys below it go with it, since their
            // place in the tree is gone.
            markDeleted(child);
            it = live.children.erase(it);
            continue;
        }
        // The folded name is the same, but the spelling may have changed on disk.
        child.name = found->second->name;
        merge(child, *found->second);
        ++it;
    }
    for (auto& [key, diskChild] : disk.children) {
        if (!live.children.count(key)) {
            NodePtr child = makeChild(live, diskChild->name, false);
            merge(*child, *diskChild);
        }
    }
}

// ---- the store --------------------------------------------------------------------------

// The store's lock between processes: an flock on a file beside it, which needs no room on
// the disk (a full disk must still let a change be tried and its failure told) and goes with
// the process that held it. Waits up to ten seconds for another process. Where no lock can be
// had at all (the lock file cannot be made on a read-only disk, the file system has no
// locks), the change goes on without it: the store's own write then fails and is told, or
// succeeds where nothing else could have locked either.
class StoreLock {
public:
    explicit StoreLock(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile; an inherited copy
        // would hold the flock after this object closed its own. O_NOFOLLOW makes the open fail if
        // the name is a symbolic link.
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0) {
            m_held = true;
            return;
        }
        // 1000 tries with 10 ms of sleep after each make the ten seconds. An error other than
        // EWOULDBLOCK ends the wait at once, as waiting would not cure it.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const int code = lockFile(m_fd, path, false);
            if (code == 0 || locksUnsupported(code)) {
                m_held = true;
                return;
            }
            m_error = code;
            if (code != EWOULDBLOCK)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~StoreLock()
    {
        // Closing the descriptor releases the lock.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return m_held; }
    // Why the lock was not had: the lock's error number (still taken by another after ten
    // seconds: EWOULDBLOCK).
    int error() const { return m_error; }

private:
    int m_fd = -1;
    // True also when the change may go on without a lock, so it means "proceed" rather than
    // "locked".
    bool m_held = false;
    int m_error = 0;
};

class Store {
public:
    static Store& instance()
    {
        static Store store;
        return store;
    }

    // Guards the whole tree, nodes included. Callers hold it from refresh() to the end of their
    // lookup, so no other thread can merge or delete in between. It is recursive because
    // registryStoreProblem() calls problem() while holding it.
    std::recursive_mutex mutex;

    Store() { makeRoots(); }

    NodePtr root(int index)
    {
        std::lock_guard guard(mutex);
        return roots[index];
    }

    // Brings memory up to the file when another writer changed it.
    void refresh()
    {
        const QString path = registryStorePath();
        if (path != m_path) {
            // The configuration folder moved (tests): the persistent keys come from the new file.
            m_path = path;
            m_loaded = false;
        }
        // Taken before the file is read. If another writer replaces the file between the two, the
        // stored stamp is the older one and the next call reads again; the other order could miss
        // that change.
        const FileStamp stamp = FileStamp::of(path);
        if (m_loaded && stamp == m_stamp)
            return;
        load(stamp);
    }

    // Runs a change under the file lock and writes the file when the change touched a
    // persistent key. A write that fails puts memory back to the file.
    long change(const std::function<long(bool& persistentChanged)>& operation)
    {
        WriteError failure;
        const long result = changeUnderLock(operation, failure);
        if (failure.isSet())
            tellSettingsWriteFailure(failure);
        return result;
    }

    long changeUnderLock(const std::function<long(bool& persistentChanged)>& operation, WriteError& failure)
    {
        std::lock_guard guard(mutex);
        const QString path = registryStorePath();
        // The folder comes before the lock, because the lock file lies in it. The lock is not put
        // on the store file itself, since each save replaces that file and a lock on the old inode
        // would no longer keep others out.
        const int folderError = makeFolders(path.left(path.lastIndexOf(u'/')));
        const StoreLock lock(path + QStringLiteral(".lock"));
        if (!lock.held()) {
            m_problem = QStringLiteral("cannot lock %1").arg(QDir::toNativeSeparators(path + QStringLiteral(".lock")));
            // The change is not made: the user hears of it as of any other failed write.
            failure = {lock.error(), path};
            return ERROR_CANTWRITE;
        }
        // Must follow the lock: the save writes the whole tree, so a change made on stale memory
        // would wipe out what another process wrote.
        refresh();
        bool persistentChanged = false;
        const long result = operation(persistentChanged);
        // Nothing is reloaded here, so an operation that returns an error must leave the tree as
        // it found it. Changes to volatile keys end here too, without touching the file.
        if (result != ERROR_SUCCESS || !persistentChanged)
            return result;
        if (!save()) {
            failure = m_writeError;
            // The store's folder is missing because it could not be made: that is the reason.
            if (failure.code == ENOENT && folderError)
                failure.code = folderError;
            // The stamp may still match the file, so only clearing this flag makes refresh() read
            // it. The merge then drops keys the operation made and brings back those it removed,
            // as new nodes; keys open on a removed one stay deleted.
            m_loaded = false;
            refresh();
            return ERROR_CANTWRITE;
        }
        noteWriteSuccess(m_path);
        return ERROR_SUCCESS;
    }

    QString problem()
    {
        std::lock_guard guard(mutex);
        return m_problem;
    }

    // Forgets memory only; the file stays and is read at the next refresh(). Keys opened before,
    // roots included, report ERROR_KEY_DELETED from then on.
    void reset()
    {
        std::lock_guard guard(mutex);
        for (auto& node : roots)
            markDeleted(*node);
        makeRoots();
        m_loaded = false;
        m_damaged = false;
        m_problem.clear();
    }

private:
    void makeRoots()
    {
        for (int i = 0; i < rootCount; ++i) {
            roots[i] = std::make_shared<Node>();
            roots[i]->name = QString::fromLatin1(rootNames[i]);
        }
    }

    void load(const FileStamp& stamp)
    {
        // Only the children and values of these roots are used; their own names stay empty, as
        // merge() does not copy the name of the node it is given.
        std::array<Node, rootCount> disk;
        m_stamp = stamp;
        // Set even if parsing fails, so a damaged file is not parsed again on every call, only
        // once its stamp changes.
        m_loaded = true;
        m_damaged = false;
        if (stamp.exists) {
            QString error;
            if (!parseFile(disk, error)) {
                // Nothing of a damaged file is trusted; it stays on disk until a write sets it aside.
                m_damaged = true;
                m_problem = QStringLiteral("registry store %1 is damaged: %2")
                                .arg(QDir::toNativeSeparators(m_path), error);
                // Parsing may have filled part of the tree before it failed. With an empty one,
                // the merge removes all persistent keys from memory and keeps the volatile keys
                // directly below the roots.
                disk = {};
            }
        }
        for (int i = 0; i < rootCount; ++i)
            merge(*roots[i], disk[i]);
    }

    bool parseFile(std::array<Node, rootCount>& disk, QString& error)
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
            return false;
        }
        const QByteArray bytes = file.readAll();
        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            error = QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
            return false;
        }
        const QJsonObject top = document.object();
        if (!document.isObject() || top.value(QStringLiteral("format")).toString() != formatName) {
            error = QStringLiteral("not a registry store");
            return false;
        }
        // A missing or non-numeric version reads as 0 and is refused here.
        if (top.value(QStringLiteral("version")).toInt() != formatVersion) {
            error = QStringLiteral("unknown version %1").arg(top.value(QStringLiteral("version")).toInt());
            return false;
        }
        const QJsonValue keys = top.value(QStringLiteral("keys"));
        if (!keys.isArray()) {
            error = QStringLiteral("no list of keys");
            return false;
        }
        if (!keysFromJson(keys.toArray(), disk, error))
            return false;
        return true;
    }

    // Writes the entire persistent tree, not just the change. The caller holds the mutex and the
    // file lock and has refreshed; on failure m_writeError and m_problem say why.
    bool save()
    {
        m_writeError = {};
        // The damaged file has to be moved away before the new one is committed to the same name,
        // or its contents would be lost. If that move fails, nothing is written.
        if (m_damaged && QFile::exists(m_path)) {
            const QString kept = m_path + QStringLiteral(".damaged-")
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
            if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(kept).constData()) != 0) {
                m_writeError = {errno, m_path};
                m_problem = QStringLiteral("cannot set the damaged registry store aside as %1")
                                .arg(QDir::toNativeSeparators(kept));
                return false;
            }
            m_problem += QStringLiteral("; kept as %1").arg(QDir::toNativeSeparators(kept));
        }
        QJsonArray keys;
        for (const auto& node : roots)
            appendKeys(*node, keys);
        const QJsonObject top{{QStringLiteral("format"), formatName},
                              {QStringLiteral("version"), formatVersion},
                              {QStringLiteral("keys"), keys}};
        FileReplacer file(m_path);
        // The steps stop at the first that fails, so commit() is reached only after the write
        // succeeded.
        if (!file.open() || !file.write(QJsonDocument(top).toJson(QJsonDocument::Indented)) || !file.commit()) {
            m_writeError = file.error();
            m_problem = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(m_path), m_writeError.reason());
            return false;
        }
        m_damaged = false;
        // Takes over the stamp of the file just written, so the next refresh() does not read back
        // this process's own change.
        m_stamp = FileStamp::of(m_path);
        return true;
    }

    // The root nodes remain the same objects through every load; only reset() replaces them.
    std::array<NodePtr, rootCount> roots;
    QString m_path;
    // The file as it was last read or written by this process.
    FileStamp m_stamp;
    bool m_loaded = false;
    bool m_damaged = false;
    // Kept until a later problem replaces it or reset() clears it; a successful load or save does
    // not empty it.
    QString m_problem;
    WriteError m_writeError;
};

// Splits a key path at '\'; empty names (doubled or outer separators) are skipped.
bool splitPath(const QString& subKey, QStringList& names)
{
    names = subKey.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name.size() > maxKeyNameLength)
            return false;
    }
    return true;
}

// Tells a RegistryKey that was never opened (invalid handle) from one whose key has since been
// removed. Call it after refresh(), which is what notices removals by other processes.
long checkKey(const NodePtr& node)
{
    if (!node)
        return ERROR_INVALID_HANDLE;
    return node->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// Finds the key `subKey` below `node`; the store must be fresh and locked.
long findKey(const NodePtr& node, const QString& subKey, NodePtr& found)
{
    if (const long result = checkKey(node))
        return result;
    QStringList names;
    if (!splitPath(subKey, names))
        return ERROR_INVALID_PARAMETER;
    NodePtr current = node;
    for (const QString& name : names) {
        const auto it = current->children.find(folded(name));
        if (it == current->children.end())
            return ERROR_FILE_NOT_FOUND;
        current = it->second;
    }
    found = current;
    return ERROR_SUCCESS;
}

// Low byte first whatever the machine's order: "ab" with the terminator becomes 61 00 62 00 00 00.
QByteArray utf16Bytes(const QString& text, bool terminate)
{
    QByteArray bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    if (terminate)
        bytes.append(2, '\0');
    return bytes;
}

QString fromUtf16Bytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    // An odd last byte is ignored, so five bytes give two characters. The uchar casts stop sign
    // extension: the bytes E4 00 would otherwise give FFE4 instead of 00E4.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<uchar>(bytes[i]) | (static_cast<uchar>(bytes[i + 1]) << 8))));
    return text;
}

} // namespace

// ---- RegistryKey --------------------------------------------------------------------------

RegistryKey::RegistryKey() = default;

RegistryKey::RegistryKey(RegistryRoot root)
{
    // A value outside the range leaves the key without a node, and its calls then return
    // ERROR_INVALID_HANDLE.
    if (root >= 0 && root < rootCount)
        m_node = Store::instance().root(root);
}

RegistryKey::RegistryKey(std::shared_ptr<registry_detail::Node> node)
    : m_node(std::move(node))
{
}

// Needs no refresh(), since the flag is fixed when the node is made; false for a key without a
// node.
bool RegistryKey::isVolatile() const
{
    Store& store = Store::instance();
    std::lock_guard guard(store.mutex);
    return m_node && m_node->isVolatile;
}

QString RegistryKey::path() const
{
    Store& store = Store::instance();
    std::lock_guard guard(store.mutex);
    store.refresh();
    if (!m_node || m_node->deleted)
        return {};
    QStringList names;
    // Climbs to the root, whose parent is null, putting each name in front, as in
    // "HKEY_CURRENT_USER\A\B". Empty for a deleted key, whose link upwards is cut.
    for (const Node* node = m_node.get(); node; node = node->parent)
        names.prepend(node->name);
    return names.join(u'\\');
}

long RegistryKey::openKey(const QString& subKey, RegistryKey& result) const
{
    Store& store = Store::instance();
    std::lock_guard guard(store.mutex);
    store.refresh();
    NodePtr found;
    if (const long error = findKey(m_node, subKey, found))
        return error;
    result = RegistryKey(found);
    return ERROR_SUCCESS;
}

// Opens the key if it exists, making the missing ones along the path. All keys made in one call
// are volatile or all persistent; an existing key keeps its own kind whatever `volatileKey` says.
// `keyResult` is assigned only on success.
long RegistryKey::createKey(const QString& subKey, RegistryKey& keyResult, bool volatileKey, bool* created) const
{
    if (created)
        *created = false;
    const NodePtr start = m_node;
    NodePtr made;
    bool madeLast = false;
    const long result = Store::instance().change([&](bool& persistentChanged) -> long {
        if (const long error = checkKey(start))
            return error;
        QStringList names;
        if (!splitPath(subKey, names))
            return ERROR_INVALID_PARAMETER;
        // From a key two levels below its root, "a\b\c" would end at level 5. The check comes
        // before the first key is made, so a refused path leaves nothing behind.
        int depth = 0;
        for (const Node* node = start.get(); node->parent; node = node->parent)
            ++depth;
        // The store file nests keys as deep as they go; the file reader refuses deeper ones.
        if (depth + names.size() > maxDepth)
            return ERROR_INVALID_PARAMETER;
        NodePtr current = start;
        for (const QString& name : names) {
            const auto it = current->children.find(folded(name));
            if (it != current->children.end()) {
                current = it->second;
                madeLast = false;
                continue;
            }
            // Can only fail before anything was made: once a persistent key is made here, the ones
            // below it have a persistent parent. So this error leaves the tree unchanged, as
            // Store::change() needs.
            if (current->isVolatile && !volatileKey)
                return ERROR_CHILD_MUST_BE_VOLATILE;
            current = makeChild(*current, name, volatileKey);
            madeLast = true;
            // Stays false when every key already existed, so opening through createKey() does not
            // rewrite the file.
            persistentChanged = persistentChanged || !volatileKey;
        }
        made = current;
        return ERROR_SUCCESS;
    });
    if (result != ERROR_SUCCESS)
        return result;
    // Reported only after the save succeeded, and only for the last key of the path: with A
    // present and B new, "A\B" gives true.
    if (created)
        *created = madeLast;
    keyResult = RegistryKey(made);
    return ERROR_SUCCESS;
}

long RegistryKey::deleteKey(const QString& subKey) const
{
    const NodePtr start = m_node;
    return Store::instance().change([&](bool& persistentChanged) -> long {
        NodePtr target;
        if (const long error = findKey(start, subKey, target))
            return error;
        // Roots cannot be deleted, nor keys that still have sub-keys, volatile ones included;
        // deleteTree() is for those. An empty path means this key itself.
        if (!target->parent || !target->children.empty())
            return ERROR_ACCESS_DENIED;
        persistentChanged = !target->isVolatile;
        // Uses the parent link, so it comes before markDeleted() clears that. `target` keeps the
        // node alive once the map lets go of it.
        target->parent->children.erase(folded(target->name));
        markDeleted(*target);
        return ERROR_SUCCESS;
    });
}

long RegistryKey::deleteTree(const QString& subKey) const
{
    const NodePtr start = m_node;
    return Store::instance().change([&](bool& persistentChanged) -> long {
        NodePtr target;
        if (const long error = findKey(start, subKey, target))
            return error;
        // Same splitting as in findKey(), so a path of separators alone also counts as no sub-key.
        // This is also the only form that works on a root, which has no parent to be removed from.
        if (subKey.split(u'\\', Qt::SkipEmptyParts).isEmpty()) {
            // As RegDeleteTree: without a sub-key the key stays and loses its contents.
            persistentChanged = !target->isVolatile;
            for (auto& [key, child] : target->children)
                markDeleted(*child);
            target->children.clear();
            target->values.clear();
            return ERROR_SUCCESS;
        }
        persistentChanged = !target->isVolatile;
        target->parent->children.erase(folded(target->name));
        markDeleted(*target);
        return ERROR_SUCCESS;
    });
}

long RegistryKey::setValue(const QString& name, quint32 kind, const QByteArray& data) const
{
    const NodePtr node = m_node;
    return Store::instance().change([&](bool& persistentChanged) -> long {
        if (const long error = checkKey(node))
            return error;
        // Replaces kind, data and the spelling of the name together. Old and new data are not
        // compared, so setting an equal value on a persistent key still writes the file.
        node->values[folded(name)] = Value{name, kind, data};
        persistentChanged = !node->isVolatile;
        return ERROR_SUCCESS;
    });
}

// Either pointer may be null when the caller does not need that part; on failure neither target is
// changed.
long RegistryKey::queryValue(const QString& name, quint32* kind, QByteArray* data) const
{
    Store& store = Store::instance();
    std::lock_guard guard(store.mutex);
    store.refresh();
    if (const long error = checkKey(m_node))
        return error;
    const auto it = m_node->values.find(folded(name));
    if (it == m_node->values.end())
        return ERROR_FILE_NOT_FOUND;
    if (kind)
        *kind = it->second.kind;
    if (data)
        *data = it->second.data;
    return ERROR_SUCCESS;
}

long RegistryKey::deleteValue(const QString& name) const
{
    const NodePtr node = m_node;
    return Store::instance().change([&](bool& persistentChanged) -> long {
        if (const long error = checkKey(node))
            return error;
        // A missing value is an error and leaves the file unwritten.
        if (!node->values.erase(folded(name)))
            return ERROR_FILE_NOT_FOUND;
        persistentChanged = !node->isVolatile;
        return ERROR_SUCCESS;
    });
}

namespace {

// The names `nameOf` gives for the entries of one of the key's maps, as others last wrote them.
template<class Entries, class NameOf>
long listNames(const NodePtr& node, Entries Node::*entries, NameOf nameOf, QStringList& names)
{
    Store& store = Store::instance();
    std::lock_guard guard(store.mutex);
    store.refresh();
    names.clear();
    if (const long error = checkKey(node))
        return error;
    for (const auto& entry : (*node).*entries)
        names << nameOf(entry.second);
    return ERROR_SUCCESS;
}

} // namespace

long RegistryKey::subKeyNames(QStringList& names) const
{
    return listNames(m_node, &Node::children, [](const NodePtr& child) { return child->name; }, names);
}

long RegistryKey::valueNames(QStringList& names) const
{
    return listNames(m_node, &Node::values, [](const Value& value) { return value.name; }, names);
}

long RegistryKey::setString(const QString& name, const QString& text, quint32 kind) const
{
    return setValue(name, kind, utf16Bytes(text, true));
}

// {"a", "bc"} takes 4 + 6 bytes for the terminated texts and 2 for the closing terminator, 12 in
// all; an empty list is just the closing 2.
long RegistryKey::setMultiString(const QString& name, const QStringList& texts) const
{
    QByteArray data;
    for (const QString& text : texts)
        data += utf16Bytes(text, true);
    data.append(2, '\0');
    return setValue(name, REG_MULTI_SZ, data);
}

// Stored low byte first on any machine, so the number 1 is 01 00 00 00 and the file can be read on
// another one.
long RegistryKey::setDword(const QString& name, quint32 number) const
{
    QByteArray data(4, '\0');
    qToLittleEndian(number, data.data());
    return setValue(name, REG_DWORD, data);
}

long RegistryKey::setQword(const QString& name, quint64 number) const
{
    QByteArray data(8, '\0');
    qToLittleEndian(number, data.data());
    return setValue(name, REG_QWORD, data);
}

// Accepts both string kinds and returns REG_EXPAND_SZ text with its variables unexpanded. `text`
// is changed only on success.
long RegistryKey::string(const QString& name, QString& text) const
{
    quint32 kind = REG_NONE;
    QByteArray data;
    if (const long error = queryValue(name, &kind, &data))
        return error;
    if (kind != REG_SZ && kind != REG_EXPAND_SZ)
        return ERROR_INVALID_PARAMETER;
    text = fromUtf16Bytes(data);
    // Cuts at the first zero character, which drops the terminator setString() adds; data stored
    // without one is taken whole.
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return ERROR_SUCCESS;
}

long RegistryKey::multiString(const QString& name, QStringList& texts) const
{
    quint32 kind = REG_NONE;
    QByteArray data;
    if (const long error = queryValue(name, &kind, &data))
        return error;
    if (kind != REG_MULTI_SZ)
        return ERROR_INVALID_PARAMETER;
    texts.clear();
    // The list ends at the first empty text; a missing final terminator still ends the last one.
    const QString all = fromUtf16Bytes(data);
    // "a", "bc" and the closing terminator split into a, bc and two empty texts, so the loop ends
    // at the third. An empty text inside a stored list therefore hides those after it.
    for (const QString& text : all.split(QChar(0))) {
        if (text.isEmpty())
            break;
        texts << text;
    }
    return ERROR_SUCCESS;
}

long RegistryKey::dword(const QString& name, quint32& number) const
{
    quint32 kind = REG_NONE;
    QByteArray data;
    if (const long error = queryValue(name, &kind, &data))
        return error;
    // The size is checked as well as the kind, because setValue() stores any data under any kind
    // and the conversion below reads exactly four bytes.
    if ((kind != REG_DWORD && kind != REG_DWORD_BIG_ENDIAN) || data.size() != 4)
        return ERROR_INVALID_PARAMETER;
    number = kind == REG_DWORD ? qFromLittleEndian<quint32>(data.constData()) : qFromBigEndian<quint32>(data.constData());
    return ERROR_SUCCESS;
}

long RegistryKey::qword(const QString& name, quint64& number) const
{
    quint32 kind = REG_NONE;
    QByteArray data;
    if (const long error = queryValue(name, &kind, &data))
        return error;
    // As for dword(): eight bytes are read below, so shorter data must be refused here.
    if (kind != REG_QWORD || data.size() != 8)
        return ERROR_INVALID_PARAMETER;
    number = qFromLittleEndian<quint64>(data.constData());
    return ERROR_SUCCESS;
}

// Asked for again at each refresh, so a changed folder takes effect without a restart. The lock
// file and damaged copies get their names by adding to this path, which puts them in the same
// folder.
QString registryStorePath()
{
    return commonAppDataDir() + QStringLiteral("/vorlin/registry.json");
}

QString registryStoreProblem()
{
    Store& store = Store::instance();
    std::lock_guard guard(store.mutex);
    // Loads the file if that has not happened yet, so damage is reported even before any key was
    // read.
    store.refresh();
    return store.problem();
}

void resetRegistryForTesting()
{
    Store::instance().reset();
}

} // namespace platform
