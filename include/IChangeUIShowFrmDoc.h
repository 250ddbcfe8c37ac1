#pragma once

#include <cstdint>
#include <vector>

// Change notices of the document model (registry slot 3), implemented by the controller hub.
// A result row is addressed by its index in its component (isResult true), a tree node by
// its id.
class IChangeUIShowFrmDoc {
public:
    // A result row of a component and its index there.
    struct RowAt {
        int index;
        std::uint32_t id;
    };

    virtual void DelFrmInner(int index, std::uint32_t id, bool isResult) = 0;
    // index -1 is the end.
    virtual void InsertFrmInner(std::uint32_t parentId, int index, std::uint32_t id, bool isResult) = 0;
    virtual void MoveNodeNotify(std::uint32_t id, const std::vector<unsigned>& indices, bool up, bool isResult) = 0;
    virtual void RefreshLockFlagNotify(const std::vector<unsigned>& rows, bool lock) = 0;
    virtual void ReplaceFrmInner(int index, std::uint32_t id, bool isResult) = 0;
    virtual void SelectNodeNotify(std::uint32_t id, bool refillRows) = 0;

    // Result rows of a component put in or taken out in one step (a paste, a delete of several
    // rows, their undo and redo), so that a view refreshes once however many rows there are.
    // Ascending by index: the indices the rows have once inserted, or had before they were
    // taken out. A sink that does not take them together gets one notice a row, in the order
    // in which putting them in or taking them out one at a time would give them.
    virtual void InsertRowsFrmInner(std::uint32_t componentId, const std::vector<RowAt>& rows)
    {
        for (const RowAt& row : rows)
            InsertFrmInner(componentId, row.index, row.id, true);
    }
    virtual void DelRowsFrmInner(std::uint32_t, const std::vector<RowAt>& rows)
    {
        // Each row's index once the rows before it are gone.
        int gone = 0;
        for (const RowAt& row : rows)
            DelFrmInner(row.index - gone++, row.id, true);
    }

    virtual ~IChangeUIShowFrmDoc() = default;
};
