#pragma once

#include "TreeTestSupport.h"

#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/reports/ReportCatalogue.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>

namespace ledgertest {

// A new project made through the document interface, with the clipboard in memory and the
// model's notices recorded.
class DocumentFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        wordName = "/merovast-doc-kind-" + QByteArray::number(getpid());
        CLedgerbookClipFormat::UseKindWordName(wordName);
        CLedgerbookClipFormat::SetClipboard(&clipboard);
        CNodeCmdMng::Singleton().FillSlots();
        doc = CLedgerbookImpl::CreateObj(QStringLiteral("CLedgerbookFormatVer2"));
        doc->SetChangeNotify(&notify);
        doc->OnNewProject();
    }
    void TearDown() override
    {
        doc.reset();
        // Tables start stale; other tests write report sections that show the flags.
        CReportCatalogue::Singleton().SetAllStale(true);
        CLedgerbookClipFormat::SetClipboard(nullptr);
        shm_unlink(wordName.constData());
        CNodeCmdMng::Singleton().Clear();
        TreeFixture::TearDown();
    }

    QByteArray wordName;
    MemoryClipboard clipboard;
    RecordingNotify notify;
    std::unique_ptr<CLedgerbookImpl> doc;
};

} // namespace ledgertest
