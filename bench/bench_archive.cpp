// Writing and reading an archive of 100,000 small objects of one class.
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObArray.h"
#include "platform/archive/CObject.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <memory>

namespace {

constexpr int kObjects = 100000;

class CBenchItem : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CBenchItem)
public:
    std::int32_t id = 0;
    double length = 0;
    QString name;
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << id << length << name;
        else
            ar >> id >> length >> name;
    }
};
PLATFORM_IMPLEMENT_SERIAL(CBenchItem, platform::CObject, 1)

void fill(platform::CObArray& items)
{
    for (int i = 0; i < kObjects; ++i) {
        auto item = std::make_unique<CBenchItem>();
        item->id = i;
        item->length = i * 0.5;
        item->name = QStringLiteral("L%1").arg(i % 1000);
        items.Add(std::move(item));
    }
}

QByteArray write(platform::CObArray& items)
{
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    items.Serialize(ar);
    ar.Close();
    return file.GetData();
}

void BM_WriteArchive(benchmark::State& state)
{
    platform::CObArray items;
    fill(items);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray data = write(items);
        bytes += data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WriteArchive)->Unit(benchmark::kMillisecond);

void BM_ReadArchive(benchmark::State& state)
{
    platform::CObArray items;
    fill(items);
    const QByteArray data = write(items);
    // The objects of one read are freed after the next one, as in a program that has been
    // running a while: freeing everything at once lets the allocator hand the pages back,
    // and the next read would mostly measure the kernel giving them again.
    std::unique_ptr<platform::CObArray> previous;
    for (auto _ : state) {
        auto loaded = std::make_unique<platform::CObArray>();
        {
            // As a document does, the objects outlive the archive that read them.
            platform::CMemFile file(data);
            platform::CArchive ar(&file, platform::CArchive::load);
            loaded->Serialize(ar);
        }
        if (loaded->GetSize() != kObjects)
            state.SkipWithError("wrong number of objects read");
        previous = std::move(loaded);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
