#pragma once

#include "corestone/storage/docfile/CMyStreamFile.h"
#include "corestone/storage/docfile/I4StreamFile.h"
#include "outlinekit/OutlinekitExport.h"
#include "outlinekit/model/SketchDimChain.h"
#include "outlinekit/model/SketchInterfaces.h"

#include <QPoint>
#include <memory>

class CSketchRadAngleAndRadii;

// What every sketch shares: its two dimension chains, its file "Sketch1.skc" and the editor
// it is shown in. Operations that need the editor do nothing until one is attached.
class OUTLINEKIT_EXPORT CSketchDomainBase : public ISketchDomain,
                                             public ISketchEditModel,
                                             public ISketchEditUI,
                                             public I4StreamFile {
public:
    CSketchDomainBase();
    ~CSketchDomainBase() override;
    CSketchDomainBase(const CSketchDomainBase&) = delete;
    CSketchDomainBase& operator=(const CSketchDomainBase&) = delete;

    db::CMyStreamFile& GetStreamFile() override { return m_file; }
    ISketchEditUI& GetEditUI() override { return *this; }
    // Shows the sketch's editor, made on first use and kept with the sketch.
    int DoModal() override;

    // The editor the sketch is shown in (not owned); null detaches it.
    void SetEditHost(ISketchEditHost* host) { m_host = host; }
    ISketchEditHost* GetEditHost() const { return m_host; }

    const CSketchDimChain& ChainX() const { return m_chainX; }
    const CSketchDimChain& ChainY() const { return m_chainY; }

    // ISketchEditModel: what line, arc and outline do alike.
    void OnAxisDimChanged() override;
    bool Open() override;
    bool Save() override;

    // Screen direction from `from` to `to` in [0, 2π), y down.
    static double ScreenDirection(const QPoint& from, const QPoint& to);
    // The angle that makes an arc from `start` to `end` pass through `point`, never flatter
    // than π/5 and carrying the result's sense.
    static double BentArcAngle(const QPoint& start, const QPoint& end, const QPoint& point);

protected:
    UI::IGraphCtrl* schematic() const;
    UI::IWorldGraphCtrl* trueScaleView() const;
    void addToChains(CEntityPoint* vertex);
    void removeFromChains(const CEntityPoint* vertex);
    // A vertex whose screen point changed takes its place in the chains anew.
    void moveVertex(CEntityPoint* vertex, const QPoint& to);
    void showChains(unsigned long idX, unsigned long idY) const;
    // Whether the last object the file handed over was taken.
    virtual bool lastLoadTaken() const { return true; }

    CSketchDimChain m_chainX{true};
    CSketchDimChain m_chainY{false};
    db::CMyStreamFile m_file;
    ISketchEditHost* m_host = nullptr;
    // The editor dialog, through the side of it the sketch talks to.
    std::unique_ptr<ISketchEditHost> m_dialog;
};
