#pragma once

#include "ledgerbook/LedgerbookExport.h"

namespace platform {
class CArchive;
}

namespace ELEMENT {

// The body of the project file: the result-structure catalogue, the element tree and the
// report section.
class LEDGERBOOK_EXPORT CProjectBody {
public:
    // Loading empties the model first. When reading fails, the model is emptied again and the
    // exception passes on: a failed read never leaves part of a tree behind.
    static void Serialize(platform::CArchive& ar);
    // Reads a body in place of the open project, all or nothing: the open project is set aside
    // while the file is read and deleted once it has been read whole. When reading fails, the
    // open project comes back as it was (its nodes and ids, current node, undo and redo) and
    // the exception passes on.
    static void LoadReplacing(platform::CArchive& ar);
    // Deletes every node and catalogue entry; the next root folder gets id 1 again.
    static void EmptyModel();
};

} // namespace ELEMENT
