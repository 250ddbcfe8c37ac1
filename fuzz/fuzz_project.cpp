// Feeds arbitrary bytes to the project document as a ".kqd" file opened over an open project.
// A failed open must leave the open project as it was; an open project's tree, rows and six
// report tables are read, and it is saved and opened again. A crash, an exception escaping
// the document, a changed project after a failed open, or a saved project that does not open
// as the same tree is a finding.
#include "FuzzSeeds.h"
#include "FuzzSupport.h"

#include "corestone/report/ReportTblCols.h"
#include "corestone/services/TreeNode.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/StatObj.h"
#include "merovast/doc/MerovastDoc.h"
#include "traitboard/model/PropInfo.h"
#include "platform/archive/StoredBytes.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QByteArray projectBytes(CMerovastDoc& doc)
{
    return platform::storedBytes(doc);
}

std::vector<misc::TreeNode> treeOf(CMerovastDoc& doc)
{
    std::vector<misc::TreeNode> nodes;
    doc.GetTreeNodes(1, 0, nodes);
    return nodes;
}

QStringList treeTexts(CMerovastDoc& doc)
{
    QStringList texts;
    for (const misc::TreeNode& node : treeOf(doc))
        texts << node.text;
    return texts;
}

void readEverything(CMerovastDoc& doc)
{
    CLedgerbookImpl* model = doc.GetModel();
    const std::vector<misc::TreeNode> nodes = treeOf(doc);
    for (std::size_t i = 0; i < nodes.size() && i < 64; ++i) {
        model->SetCurCps(nodes[i].id);
        QStringList cells;
        model->GetAllResult(cells);
        std::vector<CPropInfo> properties;
        model->GetPropertys(nodes[i].id, properties);
    }
    for (IStatObj* table : CReportCatalogue::Singleton().GetTables()) {
        report::CReportTblCols columns;
        table->GetCols(&columns);
        const int rows = table->GetRowCount();
        std::vector<QString> texts, totals;
        table->GetRows(0, rows < 200 ? rows : 200, &texts, &totals);
    }
}

// A project with folders, components and rows, as the user makes them.
void makeProject(CMerovastDoc& doc)
{
    doc.OnNewDocument();
    CLedgerbookImpl* model = doc.GetModel();
    // No windows: the model's notices go nowhere.
    model->SetChangeNotify(nullptr);
    const misc::TreeNode folder = model->NewFolder();
    model->NewElement(QStringLiteral("钢柱"));
    model->InsResultToCurElement(-1);
    model->SetCurCps(folder.id);
    model->NewElement(QStringLiteral("钢梁"));
    model->InsResultToCurElement(-1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_project";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        fuzzsupport::answerMessageBoxes();
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    // Kept for the process: the report tables it reaches go at exit before a static would.
    static CMerovastDoc& doc = *new CMerovastDoc;
    makeProject(doc);
    const QByteArray before = projectBytes(doc);
    const QString path = fuzzsupport::writeInput(QStringLiteral("input.kqd"),
                                                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!doc.OnOpenDocument(path)) {
        if (projectBytes(doc) != before)
            std::abort();
        return 0;
    }
    readEverything(doc);
    const QString copy = fuzzsupport::workFolder() + QStringLiteral("/copy.kqd");
    if (!doc.OnSaveDocument(copy))
        return 0;
    const QStringList saved = treeTexts(doc);
    if (!doc.OnOpenDocument(copy) || treeTexts(doc) != saved)
        std::abort();
    return 0;
}

namespace fuzzseeds {

bool writeSeeds(const QString& folder)
{
    CMerovastDoc doc;
    makeProject(doc);
    if (!doc.OnSaveDocument(folder + QStringLiteral("/folders.kqd")))
        return false;
    doc.OnNewDocument();
    return doc.OnSaveDocument(folder + QStringLiteral("/new.kqd"));
}

} // namespace fuzzseeds
