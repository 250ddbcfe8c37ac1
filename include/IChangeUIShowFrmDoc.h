#pragma once

#include <cstdint>
#include <vector>

// Change notices of the document model (registry slot 3), implemented by the controller hub.
// A result row is addressed by its index in its component (isResult true), a tree node by
// its id.
class IChangeUIShowFrmDoc {
public:
    virtual void DelFrmInner(int index, std::uint32_t id, bool isResult) = 0;
    // index -1 is the end.
    virtual void InsertFrmInner(std::uint32_t parentId, int index, std::uint32_t id, bool isResult) = 0;
    virtual void MoveNodeNotify(std::uint32_t id, const std::vector<unsigned>& indices, bool up, bool isResult) = 0;
    virtual void RefreshLockFlagNotify(const std::vector<unsigned>& rows, bool lock) = 0;
    virtual void ReplaceFrmInner(int index, std::uint32_t id, bool isResult) = 0;
    virtual void SelectNodeNotify(std::uint32_t id, bool refillRows) = 0;
    virtual ~IChangeUIShowFrmDoc() = default;
};
