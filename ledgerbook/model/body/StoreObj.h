#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {
class CArchive;
}

namespace ELEMENT {

class CEleAndRstBase;

// A node's stored data as a node record carries it.
class LEDGERBOOK_EXPORT IStoreObj {
public:
    virtual ~IStoreObj();
    virtual void Serialize(platform::CArchive& ar) = 0;
    // Takes the node's own Serialize output.
    virtual void SaveFrom(CEleAndRstBase& node) = 0;
    // Lets the node read its data back.
    virtual void LoadTo(CEleAndRstBase& node) const = 0;
    virtual void GetClassName(QString& name) const = 0;
};

// The node's data as a block of bytes written by an archive of its own.
class LEDGERBOOK_EXPORT CStoreByte : public IStoreObj {
public:
    static constexpr const char16_t* ClassName = u"CStoreByte";

    void Serialize(platform::CArchive& ar) override;
    void SaveFrom(CEleAndRstBase& node) override;
    void LoadTo(CEleAndRstBase& node) const override;
    void GetClassName(QString& name) const override;

    const QByteArray& bytes() const { return m_bytes; }

    // Writes a node's data as a block's data (after its class name), as SaveFrom and
    // Serialize do, without holding the bytes.
    static void SaveStraight(platform::CArchive& ar, CEleAndRstBase& node);
    // Reads a block's data (after its class name) from `ar` and applies it to `node`, as
    // Serialize and LoadTo do, without holding the bytes.
    static void LoadStraight(platform::CArchive& ar, CEleAndRstBase& node);

private:
    QByteArray m_bytes;
};

// A new block, or the block of a stored class name (null for a name not known).
LEDGERBOOK_EXPORT std::unique_ptr<IStoreObj> MakeStoreObj();
LEDGERBOOK_EXPORT std::unique_ptr<IStoreObj> MakeStoreObj(const QString& className);

} // namespace ELEMENT
