// Every reader takes time in proportion to the report: ten times the rows should give a ratio of
// about 10, and at most 12.

#include <climits>
#include <string>

#include <malloc.h>

#include "Ratio.h"
#include "kvutil/markup.h"

namespace {

using namespace Korva;

constexpr int kFewRows = 10'000;
constexpr int kManyRows = 100'000;

/// Each row has an entity, and a cell that has to be wrapped.
std::wstring Report(int rows, int rowsPerTable) {
    constexpr int kWidths[] = {8, 12, 8};
    std::wstring out;
    for (int row = 0; row < rows; ++row) {
        if (row % rowsPerTable == 0) CKvtFormat::StartTable(out, 3, kWidths, L"Stresses");
        CKvtFormat::AddTableData(out, L"&sigma;<sub>" + std::to_wstring(row) + L"</sub>");
        CKvtFormat::AddTableData(out, L"Top flange, at support");
        CKvtFormat::AddTableData(out, L"235.5", CKvtFormat::kBold);
        CKvtFormat::EndTableRow(out);
        if ((row + 1) % rowsPerTable == 0) CKvtFormat::EndTable(out);
    }
    return out;
}

void Scan(const std::wstring& report) {
    CFormattedString chunks;
    chunks.SetFormattedString(report, CFormattedString::kKeepEntities);
}

void SubstituteEntities(const std::wstring& report) {
    std::wstring text = report;
    CFormattedString::ProcessSpecialCharacters(text);
}

void LayOut(const std::wstring& report) {
    CFormattedString chunks(true);
    chunks.SetFormattedString(report);
}

void RenderChunks(const std::wstring& report) {
    benchmark::DoNotOptimize(KvtToHtml(report));
}

void RenderTree(const std::wstring& report) {
    benchmark::DoNotOptimize(KvtToHtml2(report));
}

void WriteCsv(const std::wstring& report) {
    CKvtFormatCsv csv(L',', true);
    csv.OutputString(report);
}

/// Left alone, the allocator reuses its pages for the small report and asks the kernel for new ones
/// for the large one at every run, and the ratio shows the price of a page fault.
void ReuseMemoryAtAnySize() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

void TenTimesTheRows(benchmark::State& state, void (*read)(const std::wstring&)) {
    ReuseMemoryAtAnySize();
    const bool oneTable = state.range(0) != 0;
    const std::wstring many = Report(kManyRows, oneTable ? kManyRows : 5);
    const std::wstring few = Report(kFewRows, oneTable ? kFewRows : 5);
    Benchmarks::ReportRatio(
        state, [&] { read(many); }, [&] { read(few); });
}

void BothShapes(benchmark::internal::Benchmark* run) {
    run->ArgName("oneTable")->Arg(1)->Arg(0)->Iterations(7)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(TenTimesTheRows, scan, Scan)->Apply(BothShapes);
BENCHMARK_CAPTURE(TenTimesTheRows, entities, SubstituteEntities)->Apply(BothShapes);
BENCHMARK_CAPTURE(TenTimesTheRows, layout, LayOut)->Apply(BothShapes);
BENCHMARK_CAPTURE(TenTimesTheRows, chunk_html, RenderChunks)->Apply(BothShapes);
BENCHMARK_CAPTURE(TenTimesTheRows, tree_html, RenderTree)->Apply(BothShapes);
BENCHMARK_CAPTURE(TenTimesTheRows, csv, WriteCsv)->Apply(BothShapes);

}  // namespace
