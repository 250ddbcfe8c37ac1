#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QByteArray>
#include <memory>

class CElementFolder;
class CRootFolder;

namespace platform {
class CArchive;
}

namespace ELEMENT {

class CEaRCps;
class CEleAndRstBase;

// Holds the top of the project tree: a hidden container folder (id 0, never stored, shown or
// registered) whose only child is the root folder.
class LEDGERBOOK_EXPORT CTreeHolder {
public:
    static CTreeHolder& Singleton();

    // The root folder; a new project is made first when there is none.
    CRootFolder* GetRoot();
    bool HasRoot() const;
    // Appends a new root folder to the empty container.
    CRootFolder* NewProject();
    // The composite that holds `node` (the container for the root folder), or null.
    CEaRCps* FindParent(const CEleAndRstBase* node) const;
    CElementFolder& Container() const { return *m_container; }
    // Empties the container and restarts the id counter after the container's id. The nodes
    // themselves belong to the node-id registry.
    void DeleteContents();
    // Stores the root folder's record, or reads one into the empty container.
    void SerializeRoot(platform::CArchive& ar);

private:
    CTreeHolder();
    ~CTreeHolder();

    std::unique_ptr<CElementFolder> m_container;
};

// One node record with everything below it, as the clipboard and the favourites carry it.
LEDGERBOOK_EXPORT QByteArray Save2ObjectBytes(CEleAndRstBase& node);
// The node of such a record (not upgraded, not entered in the registry; its descendants are).
// Damaged bytes throw the archive's exception.
LEDGERBOOK_EXPORT std::unique_ptr<CEleAndRstBase> LoadObj(const QByteArray& bytes);

// Reads the class name and node type of a record and makes the node; an unknown name throws
// platform::CArchiveException (badClass).
std::unique_ptr<CEleAndRstBase> MakeNodeFromRecord(platform::CArchive& ar);

} // namespace ELEMENT
