/*
 * Holds the plain values one tree node carries and moves them to or from an archive; only the name
 * has a setter, so the id changes just through loading or assigning the whole object.
 */
#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/archive/CObject.h"

#include <QString>
#include <cstdint>

namespace db {

// The data of one node of the node tree.
class CORESTONE_EXPORT CNodeInfo : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CNodeInfo)
public:
    CNodeInfo() = default;
    CNodeInfo(const QString& name, std::int32_t count, std::uint32_t id, std::int32_t type);
    CNodeInfo(const CNodeInfo&) = default;
    CNodeInfo& operator=(const CNodeInfo&) = default;

    const QString& GetName() const { return m_name; }
    std::int32_t GetCount() const { return m_count; }
    std::uint32_t GetId() const { return m_id; }
    std::int32_t GetType() const { return m_type; }
    void SetName(const QString& name) { m_name = name; }

    void Serialize(platform::CArchive& ar) override;

private:
    std::int32_t m_count = 1;
    QString m_name;
    // 0 stands for no id; CRootTreeNode::Load refuses a tree that contains it.
    std::uint32_t m_id = 0;
    std::int32_t m_type = 0;
};

} // namespace db
