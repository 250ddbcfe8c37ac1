#include "ledgerbook/model/body/StoreObj.h"

#include "ledgerbook/model/tree/EleAndRstBase.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CFile.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace ELEMENT {

namespace {

// A node's data is small, and a project has a hundred thousand nodes: a full-size archive
// buffer and a Qt device for each would cost more than the data itself.
constexpr int kBlockBuffer = 256;

// The bytes of one block, read from or appended to a byte array without a device.
class BlockFile : public platform::CFile {
public:
    explicit BlockFile(QByteArray& bytes) : m_bytes(bytes) {}

    bool IsOpen() const override { return true; }
    void Close() override {}
    std::uint64_t Read(void* buffer, std::uint64_t count) override
    {
        const std::uint64_t n = std::min<std::uint64_t>(count, GetLength() - m_position);
        std::memcpy(buffer, m_bytes.constData() + m_position, n);
        m_position += n;
        return n;
    }
    void Write(const void* buffer, std::uint64_t count) override
    {
        m_bytes.append(static_cast<const char*>(buffer), static_cast<qsizetype>(count));
        m_position = GetLength();
    }
    std::uint64_t Seek(std::int64_t offset, SeekPosition from) override
    {
        const std::int64_t base = from == begin ? 0 : from == current ? static_cast<std::int64_t>(m_position)
                                                                       : static_cast<std::int64_t>(GetLength());
        m_position = static_cast<std::uint64_t>(std::clamp<std::int64_t>(base + offset, 0, m_bytes.size()));
        return m_position;
    }
    std::uint64_t GetPosition() const override { return m_position; }
    std::uint64_t GetLength() const override { return static_cast<std::uint64_t>(m_bytes.size()); }
    void Flush() override {}

private:
    QByteArray& m_bytes;
    std::uint64_t m_position = 0;
};

// The next `count` bytes of a loading archive, read straight from it: a block read this way
// needs no copy of its own.
class ArchiveWindow : public platform::CFile {
public:
    ArchiveWindow(platform::CArchive& outer, std::uint64_t count) : m_outer(outer), m_length(count) {}

    bool IsOpen() const override { return true; }
    void Close() override {}
    std::uint64_t Read(void* buffer, std::uint64_t count) override
    {
        const std::uint64_t n = std::min(count, m_length - m_position);
        m_outer.ReadExact(buffer, n);
        m_position += n;
        return n;
    }
    void Write(const void*, std::uint64_t) override {}
    std::uint64_t Seek(std::int64_t, SeekPosition) override { return m_position; }
    std::uint64_t GetPosition() const override { return m_position; }
    std::uint64_t GetLength() const override { return m_length; }
    void Flush() override {}
    // Steps over what the block's reader left.
    void SkipRest()
    {
        char scratch[kBlockBuffer];
        while (m_position < m_length)
            Read(scratch, std::min<std::uint64_t>(sizeof scratch, m_length - m_position));
    }

private:
    platform::CArchive& m_outer;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
};

} // namespace

IStoreObj::~IStoreObj() = default;

void CStoreByte::SaveStraight(platform::CArchive& ar, CEleAndRstBase& node)
{
    // The count goes first, so the node's data is gathered before it is written; the room
    // for it is kept from one node to the next. A node's Serialize may save a node record
    // of its own, so each level of nesting gets its own room.
    thread_local std::deque<QByteArray> rooms;
    thread_local std::size_t depth = 0;
    if (rooms.size() <= depth)
        rooms.resize(depth + 1);
    QByteArray& bytes = rooms[depth];
    bytes.resize(0);
    ++depth;
    try {
        BlockFile file(bytes);
        platform::CArchive blockArchive(&file, platform::CArchive::store, kBlockBuffer);
        node.Serialize(blockArchive);
        blockArchive.Close();
    } catch (...) {
        --depth;
        throw;
    }
    --depth;
    ar.WriteCount(static_cast<std::uint64_t>(bytes.size()));
    ar.Write(bytes.constData(), static_cast<std::uint64_t>(bytes.size()));
}

void CStoreByte::LoadStraight(platform::CArchive& ar, CEleAndRstBase& node)
{
    // The block's count and bytes as CByteArray writes them; the node reads them through an
    // archive of its own, as it wrote them, but without copying them first.
    const std::uint64_t count = ar.ReadCount();
    ArchiveWindow window(ar, count);
    {
        platform::CArchive blockArchive(&window, platform::CArchive::load, kBlockBuffer);
        node.Serialize(blockArchive);
    }
    window.SkipRest();
}

void CStoreByte::Serialize(platform::CArchive& ar)
{
    platform::CByteArray bytes(m_bytes);
    bytes.Serialize(ar);
    m_bytes = bytes.bytes();
}

void CStoreByte::SaveFrom(CEleAndRstBase& node)
{
    QByteArray bytes;
    BlockFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::store, kBlockBuffer);
    node.Serialize(ar);
    ar.Close();
    m_bytes = bytes;
}

void CStoreByte::LoadTo(CEleAndRstBase& node) const
{
    QByteArray bytes = m_bytes;
    BlockFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load, kBlockBuffer);
    node.Serialize(ar);
}

void CStoreByte::GetClassName(QString& name) const
{
    name = QString::fromUtf16(ClassName);
}

std::unique_ptr<IStoreObj> MakeStoreObj()
{
    return std::make_unique<CStoreByte>();
}

std::unique_ptr<IStoreObj> MakeStoreObj(const QString& className)
{
    if (className == QStringView(CStoreByte::ClassName))
        return std::make_unique<CStoreByte>();
    return nullptr;
}

} // namespace ELEMENT
