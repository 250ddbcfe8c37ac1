/*
 * Builds small document trees for tests and keeps what the model reports while they are used.
 * TreeFixture empties the registry slots and the model around each test, and its helpers then grow
 * the tree from the top down, each inserting a node under a parent that already exists. MassRow
 * rows log the total walks that reach them in one shared list, while the in-memory clipboard and
 * the notice recorder keep what they were given in public fields.
 */
#pragma once

#include "LedgerbookTestSupport.h"
#include "formwell/model/vlSingleton.h"
#include "include/IChangeUIShowFrmDoc.h"
#include "ironcat/model/StatType.h"
#include "ledgerbook/model/clipboard/ClipboardAccess.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/ElementResult.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/StlStructEle.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "platform/archive/CArchive.h"

#include <QStringList>
#include <vector>

namespace ledgertest {

// A row that stores one mass and notes every item pass that reaches it.
class MassRow : public CElementResult {
    PLATFORM_DECLARE_SERIAL(MassRow)
public:
    MassRow() = default;
    explicit MassRow(double mass) : mass(mass) {}

    // Only the mass goes through the archive. The base class Serialize is not called, so nothing
    // that the base holds is stored here, and both directions must stay in step.
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << mass;
        else
            ar >> mass;
    }
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override
    {
        // The copy constructor is protected, which std::make_unique could not reach; new inside
        // the member can.
        return std::unique_ptr<ELEMENT::CEleAndRstBase>(new MassRow(*this));
    }
    double GetValueOfKind(const CStatType& kind) const override
    {
        return kind.GetCoefStorageVal() == ICoefStorage::mass ? mass : 0.0;
    }
    // Logs one entry per call, also when the kind is not stored as mass: a mass of 2 with factor 3
    // logs 6, any other kind logs 0.
    void TotalWalk(double factor, const CStatType& kind) override
    {
        walks().push_back(factor * GetValueOfKind(kind));
    }

    static std::vector<double>& walks()
    {
        // Shared by all rows, so the entries stand in the order the rows were walked. It outlives
        // a test, which is why the fixture clears it in SetUp.
        static std::vector<double> seen;
        return seen;
    }

    double mass = 0.0;

protected:
    MassRow(const MassRow&) = default;
};

// A clipboard in memory, as the system's would hold the block.
class MemoryClipboard : public IClipboardAccess {
public:
    bool HasFormat(const QString& mimeType) const override { return type == mimeType; }
    QByteArray Data(const QString& mimeType) const override { return type == mimeType ? bytes : QByteArray(); }
    // Holds one block at a time: a later call replaces type and bytes together, and asking for the
    // earlier type then gives an empty array.
    void SetData(const QString& mimeType, const QByteArray& data) override
    {
        type = mimeType;
        bytes = data;
    }
    QString type;
    QByteArray bytes;
};

// Notices of the document model, one text each.
class RecordingNotify : public IChangeUIShowFrmDoc {
public:
    // Deletions and insertions are noted with their arguments in call order; the other notices
    // leave just a word, so a test can check that they came and when, but not for which node.
    void DelFrmInner(int index, std::uint32_t id, bool isResult) override
    {
        notes << QStringLiteral("del %1 %2 %3").arg(index).arg(id).arg(isResult);
    }
    void InsertFrmInner(std::uint32_t parentId, int index, std::uint32_t id, bool isResult) override
    {
        notes << QStringLiteral("insert %1 %2 %3 %4").arg(parentId).arg(index).arg(id).arg(isResult);
    }
    void MoveNodeNotify(std::uint32_t, const std::vector<unsigned>&, bool, bool) override { notes << QStringLiteral("move"); }
    void RefreshLockFlagNotify(const std::vector<unsigned>&, bool) override { notes << QStringLiteral("lock"); }
    void ReplaceFrmInner(int, std::uint32_t, bool) override { notes << QStringLiteral("replace"); }
    void SelectNodeNotify(std::uint32_t, bool) override { notes << QStringLiteral("select"); }

    QStringList notes;
};

// Starts every test from an empty model with the registry slots the tree reads emptied.
class TreeFixture : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        ELEMENT::CNodeClassRegistry::Singleton().Add(&MassRow::class_record());
        clearSlots();
        ELEMENT::CProjectBody::EmptyModel();
        MassRow::walks().clear();
    }
    void TearDown() override
    {
        // Recorders local to a test body are already destroyed when TearDown runs, so the slots
        // must be emptied before the model is, or emptying it could reach a dead object.
        clearSlots();
        ELEMENT::CProjectBody::EmptyModel();
        LedgerFixture::TearDown();
    }
    static void clearSlots()
    {
        for (auto slot : {vlSingleton::TYPE_DOC_NOTIFY, vlSingleton::TYPE_TOTAL_A, vlSingleton::TYPE_TOTAL_B,
                          vlSingleton::TYPE_TOTAL_VISITOR})
            vlSingleton::Singleton().Set(slot, nullptr);
    }
    // Asked anew on each call, so a test keeps no pointer to a root that has since been replaced.
    static CRootFolder* root() { return ELEMENT::CTreeHolder::Singleton().GetRoot(); }

    // The node is in the tree before the caller gets it, so folder and component set name and
    // coefficient on an inserted node. Index -1 puts it after the children already there.
    template<class T, class... Args>
    static T* add(ELEMENT::CEaRCps* parent, Args&&... args)
    {
        auto* node = new T(std::forward<Args>(args)...);
        parent->InsertChild(node, -1);
        return node;
    }
    static CElementFolder* folder(ELEMENT::CEaRCps* parent, const QString& name, double coef = 1.0)
    {
        auto* node = add<CElementFolder>(parent);
        node->SetName(name);
        node->SetCoef(coef);
        return node;
    }
    // The coefficient goes on the component, not on its rows: coef 2 with masses {1, 3} gives two
    // rows of mass 1 and 3, in that order.
    static CStlStructEle2* component(ELEMENT::CEaRCps* parent, const QString& name, double coef,
                                     std::initializer_list<double> masses)
    {
        auto* node = add<CStlStructEle2>(parent, name);
        node->SetCoef(coef);
        for (double mass : masses)
            add<MassRow>(node, mass);
        return node;
    }
};

} // namespace ledgertest
