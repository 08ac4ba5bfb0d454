// Every reader takes time in proportion to the report: ten times the rows should give a ratio of
// about 10, and at most 12.
//
// The allocator has its default settings. With "cold:1" both reports get their memory from the
// kernel and give it back, as in a host that renders one report. With "cold:0" the allocator keeps
// the small report's pages from run to run but not the large one's, so the ratio also holds the
// price of fresh pages.

#include <sstream>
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

void BuildAndRenderTree(const std::wstring& report) {
    std::wistringstream in(report);
    benchmark::DoNotOptimize(HtmlFromKvtTree(ParseKvtStream(in)));
}

void WriteCsv(const std::wstring& report) {
    CKvtFormatCsv csv(L',', true);
    csv.OutputString(report);
}

void TenTimesTheRows(benchmark::State& state, void (*read)(const std::wstring&)) {
    const bool oneTable = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    const std::wstring many = Report(kManyRows, oneTable ? kManyRows : 5);
    const std::wstring few = Report(kFewRows, oneTable ? kFewRows : 5);
    const auto run = [&](const std::wstring& report) {
        read(report);
        if (cold) malloc_trim(0);
    };
    malloc_trim(0);
    Benchmarks::ReportRatio(
        state, [&] { run(many); }, [&] { run(few); });
}

void AllCases(benchmark::internal::Benchmark* run) {
    run->ArgNames({"oneTable", "cold"})->ArgsProduct({{1, 0}, {1, 0}});
    run->Iterations(5)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(TenTimesTheRows, scan, Scan)->Apply(AllCases);
BENCHMARK_CAPTURE(TenTimesTheRows, entities, SubstituteEntities)->Apply(AllCases);
BENCHMARK_CAPTURE(TenTimesTheRows, layout, LayOut)->Apply(AllCases);
BENCHMARK_CAPTURE(TenTimesTheRows, chunk_html, RenderChunks)->Apply(AllCases);
BENCHMARK_CAPTURE(TenTimesTheRows, tree_html, RenderTree)->Apply(AllCases);
BENCHMARK_CAPTURE(TenTimesTheRows, whole_tree, BuildAndRenderTree)->Apply(AllCases);
BENCHMARK_CAPTURE(TenTimesTheRows, csv, WriteCsv)->Apply(AllCases);

}  // namespace
