/*
 * Reads a whole OLE compound file into a tree of nodes with libgsf, changes the tree in memory and
 * writes the complete file again after each change. open and create take an exclusive lock and set
 * m_impl, which the other methods rely on; close drops both. writeStreams, removeStream and create
 * end in commit, which builds the new image in memory, replaces the file and moves the lock to it.
 * Only top-level streams can be reached by name; nested storages are read and written back with
 * the rest.
 */
#include "platform/compound/CompoundFile.h"

#include "platform/file/FileReplacer.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// One entry of the tree: a stream uses data, a storage uses children. Nodes are plain values, so
// copying the root vector gives a full snapshot to roll back to.
struct Node {
    QString name;
    bool isStorage = false;
    QByteArray data;
    std::vector<Node> children;
};

void ensureGsf()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Owns one reference to a GObject and gives it up at the end of the scope. It takes over the
// reference it is given without adding one, and p may be null, so callers test it first.
template<class T>
struct GObjectRef {
    T* p = nullptr;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef()
    {
        if (p)
            g_object_unref(p);
    }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

bool readChildren(GsfInfile* storage, std::vector<Node>& out, int depth)
{
    // Bounds the recursion on damaged input. The root is depth 0, so 65 levels are accepted and
    // one more fails the whole read.
    if (depth > 64)
        return false;
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        Node node;
        const char* name = gsf_infile_name_by_index(storage, i);
        node.name = QString::fromUtf8(name ? name : "");
        GObjectRef<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!child.p)
            return false;
        // The type test alone is not enough, since libgsf hands out streams of a compound file as
        // GsfInfile too. A stream reports -1 children and an empty storage 0.
        if (GSF_IS_INFILE(child.p) && gsf_infile_num_children(GSF_INFILE(child.p)) >= 0) {
            node.isStorage = true;
            if (!readChildren(GSF_INFILE(child.p), node.children, depth + 1))
                return false;
        } else {
            const gsf_off_t size = gsf_input_size(child.p);
            if (size < 0 || size > std::numeric_limits<int>::max())
                return false;
            node.data.resize(static_cast<qsizetype>(size));
            // A null result means failure here, so an empty stream skips the read and simply keeps
            // empty data.
            if (size > 0 && !gsf_input_read(child.p, static_cast<size_t>(size), reinterpret_cast<guint8*>(node.data.data())))
                return false;
        }
        out.push_back(std::move(node));
    }
    return true;
}

bool writeChildren(GsfOutfile* storage, const std::vector<Node>& nodes)
{
    for (const Node& node : nodes) {
        const QByteArray name = node.name.toUtf8();
        GObjectRef<GsfOutput> child(gsf_outfile_new_child(storage, name.constData(), node.isStorage));
        if (!child.p)
            return false;
        bool ok = true;
        if (node.isStorage)
            ok = writeChildren(GSF_OUTFILE(child.p), node.children);
        else if (!node.data.isEmpty())
            ok = gsf_output_write(child.p, static_cast<size_t>(node.data.size()), reinterpret_cast<const guint8*>(node.data.constData()));
        // The close stands before && so that it runs even after a failed write. Each child is
        // closed before the storage that holds it.
        ok = gsf_output_close(child.p) && ok;
        if (!ok)
            return false;
    }
    return true;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Keeps the file open with an exclusive lock, so that two holders (in this process or
// another) cannot overwrite each other's streams.
class ExclusiveLock {
public:
    ExclusiveLock() = default;
    ~ExclusiveLock() { release(); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    // False when another holder has the file; a missing file has nothing to lock.
    bool acquire(const QString& path)
    {
        release();
        const QByteArray native = QFile::encodeName(path);
        // O_CLOEXEC keeps programs started from this process from inheriting the open file.
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT;
        // Where the file system has no locks at all, the file is used without one.
        const int code = lockFile(fd, path, false);
        if (code != 0 && !locksUnsupported(code)) {
            ::close(fd);
            return false;
        }
        // The descriptor stays open for as long as the lock is to be held; release gives it up by
        // closing it.
        m_fd = fd;
        return true;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    void swap(ExclusiveLock& other) { std::swap(m_fd, other.m_fd); }

private:
    int m_fd = -1;
};

const QString kInUse = QStringLiteral("the file is in use");

} // namespace

// Exists only while a file is open, so a null m_impl means closed. Destroying it also releases the
// lock.
struct CompoundFile::Impl {
    QString path;
    std::vector<Node> root;
    ExclusiveLock lock;

    // Looks at top-level streams only and ignores case. The pointer is good until root changes, as
    // adding a node may move the others.
    Node* find(const QString& name)
    {
        for (Node& node : root) {
            if (!node.isStorage && node.name.compare(name, Qt::CaseInsensitive) == 0)
                return &node;
        }
        return nullptr;
    }
};

CompoundFile::CompoundFile() = default;
CompoundFile::~CompoundFile() = default;

bool CompoundFile::isValidStreamName(const QString& name)
{
    // A directory entry has room for 32 UTF-16 units including the terminating zero, which leaves
    // 31 for the name.
    if (name.isEmpty() || name.size() > 31)
        return false;
    for (QChar c : name) {
        // The format forbids the four punctuation marks. Control characters are refused as well,
        // so an existing stream whose name starts with one can be read or removed but not written.
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

bool CompoundFile::open(const QString& path, QString* error)
{
    close();
    ensureGsf();
    // Filled apart and moved to m_impl at the very end. Since close ran first, a failed open
    // leaves no file open, and the early returns release the lock through impl.
    auto impl = std::make_unique<Impl>();
    // Locked before reading, so the content cannot be replaced by another holder in between. A
    // missing file passes here and is reported by the QFile open below.
    if (!impl->lock.acquire(path)) {
        setError(error, kInUse);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    // FALSE means libgsf neither copies nor frees the buffer. bytes must outlive input and ole,
    // which its earlier declaration ensures.
    GObjectRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), bytes.size(), FALSE));
    GError* gerror = nullptr;
    GObjectRef<GsfInfile> ole(input.p ? gsf_infile_msole_new(input.p, &gerror) : nullptr);
    if (!ole.p) {
        setError(error, gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("not a compound file"));
        if (gerror)
            g_error_free(gerror);
        return false;
    }
    if (!readChildren(ole.p, impl->root, 0)) {
        setError(error, QStringLiteral("damaged compound file"));
        return false;
    }
    impl->path = path;
    m_impl = std::move(impl);
    return true;
}

bool CompoundFile::create(const QString& path, QString* error)
{
    close();
    m_impl = std::make_unique<Impl>();
    m_impl->path = path;
    if (!m_impl->lock.acquire(path)) {
        setError(error, kInUse);
        m_impl.reset();
        return false;
    }
    // With an empty root this writes an empty compound file, replacing whatever was at the path.
    // For a new path it is also what first gives the lock a file to hold.
    if (!commit(error)) {
        m_impl.reset();
        return false;
    }
    return true;
}

void CompoundFile::close()
{
    m_impl.reset();
}

bool CompoundFile::isOpen() const
{
    return m_impl != nullptr;
}

QString CompoundFile::path() const
{
    return m_impl ? m_impl->path : QString();
}

QStringList CompoundFile::streamNames() const
{
    QStringList names;
    if (m_impl) {
        for (const Node& node : m_impl->root) {
            if (!node.isStorage)
                names.append(node.name);
        }
    }
    return names;
}

bool CompoundFile::hasStream(const QString& name) const
{
    return m_impl && m_impl->find(name);
}

std::optional<QByteArray> CompoundFile::readStream(const QString& name) const
{
    if (!m_impl)
        return std::nullopt;
    const Node* node = m_impl->find(name);
    // No value means no open file or no such stream; an empty stream gives an empty array instead.
    if (!node)
        return std::nullopt;
    return node->data;
}

bool CompoundFile::writeStream(const QString& name, const QByteArray& bytes, QString* error)
{
    return writeStreams({{name, bytes}}, error);
}

bool CompoundFile::writeStreams(const std::vector<std::pair<QString, QByteArray>>& streams, QString* error)
{
    if (!m_impl) {
        setError(error, QStringLiteral("no compound file open"));
        return false;
    }
    // All names are checked before anything changes, so one bad name among several leaves both
    // tree and file alone.
    for (const auto& stream : streams) {
        if (!isValidStreamName(stream.first)) {
            setError(error, QStringLiteral("invalid stream name \"%1\"").arg(stream.first));
            return false;
        }
    }
    // Cheap to take even for large streams, because QByteArray shares its data until one copy is
    // modified.
    const std::vector<Node> before = m_impl->root;
    for (const auto& [name, bytes] : streams) {
        // Searched anew for each item, so a repeated name finds the node just added and the last
        // bytes win: "A" then "a" leaves one stream, spelled "A", with the second content.
        if (Node* node = m_impl->find(name)) {
            node->data = bytes;
        } else {
            Node added;
            added.name = name;
            added.data = bytes;
            m_impl->root.push_back(std::move(added));
        }
    }
    if (!commit(error)) {
        // The file was not replaced, so the tree goes back to what the file still holds.
        m_impl->root = before;
        return false;
    }
    return true;
}

bool CompoundFile::removeStream(const QString& name, QString* error)
{
    // A missing stream returns false without setting error; only a failed commit fills it in.
    if (!m_impl || !m_impl->find(name))
        return false;
    const std::vector<Node> before = m_impl->root;
    std::erase_if(m_impl->root, [&](const Node& node) { return !node.isStorage && node.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (!commit(error)) {
        m_impl->root = before;
        return false;
    }
    return true;
}

bool CompoundFile::commit(QString* error)
{
    // Clears the result of an earlier commit, so an old write error is not taken for this one's.
    m_writeError = WriteError();
    ensureGsf();
    GObjectRef<GsfOutput> memory(gsf_output_memory_new());
    QByteArray bytes;
    {
        GObjectRef<GsfOutfile> ole(gsf_outfile_msole_new(memory.p));
        if (!ole.p) {
            setError(error, QStringLiteral("cannot make a compound file"));
            return false;
        }
        bool ok = writeChildren(ole.p, m_impl->root);
        // Closing is what completes the image in the memory sink, so the bytes are taken only
        // afterwards. It runs even if writing the children failed.
        ok = gsf_output_close(GSF_OUTPUT(ole.p)) && ok;
        if (!ok) {
            setError(error, QStringLiteral("cannot write the compound file"));
            return false;
        }
    }
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.p));
    const gsf_off_t size = gsf_output_size(memory.p);
    // Closing the compound file closed the memory sink too; its bytes stay readable.
    bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The first step that touches the disk: a failure while building the image leaves the existing
    // file as it was.
    if (!replaceFileContents(m_impl->path, bytes, &m_writeError)) {
        setError(error, m_writeError.message(QStringLiteral("无法保存文件")));
        return false;
    }
    // The new file took the old one's place: hold the lock on it now.
    ExclusiveLock fresh;
    // The old lock is given up only once the new one is held: after the swap, fresh carries the
    // old descriptor and closes it on leaving the function.
    if (fresh.acquire(m_impl->path))
        m_impl->lock.swap(fresh);
    return true;
}

} // namespace platform
