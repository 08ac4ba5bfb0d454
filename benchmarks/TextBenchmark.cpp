#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Ratio.h"
#include "kvutil/text.h"

namespace {

using Korva::Benchmarks::ReportRatio;
using Korva::Util::CLineRec;

constexpr int kRecords = 20'000;
constexpr int kFields = 4;
constexpr int kMembers = 1'000'000;

CString Records(int count) {
    CString text;
    for (int i = 0; i < count; ++i) {
        text.AppendFormat(L"NODE\t%06d\t\"Träger\t€\"\t-12.5\t! a comment\n", i);
    }
    return text;
}

/// A text in a temporary file.
class DataFile {
public:
    explicit DataFile(const CString& text) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("kvutil-records-" + std::to_string(std::random_device()()));
        m_file.Open(Korva::Platform::FromNativePath(path),
                    CFile::modeCreate | CFile::modeReadWrite);
        std::filesystem::remove(path);
        m_file.WriteString(text);
    }

    CFile* Rewound() {
        m_file.Seek(0, CFile::begin);
        return &m_file;
    }

private:
    CStdioFile m_file;
};

void ReadAll(CLineRec reader) {
    for (CString text; reader.ReadKey(text);) {
        while (reader.Field() < kFields) {
            reader.ReadString(text);
        }
    }
}

CLineRec BufferReader(const CString& text) {
    CLineRec reader;
    reader.SetBuffer(text.GetString());
    return reader;
}

/// Ten times the text should take at most twelve times as long, which is a ratio of 1.2: the
/// baseline reads the small text ten times, so that a busy machine slows both sides alike.
template <class Work>
auto TenTimes(Work work) {
    return [work] {
        for (int i = 0; i < 10; ++i) {
            work();
        }
    };
}

void LineRecFileTenfold(benchmark::State& state) {
    DataFile large(Records(10 * kRecords));
    DataFile small(Records(kRecords));
    ReportRatio(
        state, [&] { ReadAll(large.Rewound()); }, TenTimes([&] { ReadAll(small.Rewound()); }));
}
BENCHMARK(LineRecFileTenfold)->Iterations(15)->Unit(benchmark::kMillisecond);

void LineRecBufferTenfold(benchmark::State& state) {
    const CString large = Records(10 * kRecords);
    const CString small = Records(kRecords);
    ReportRatio(
        state, [&] { ReadAll(BufferReader(large)); },
        TenTimes([&] { ReadAll(BufferReader(small)); }));
}
BENCHMARK(LineRecBufferTenfold)->Iterations(15)->Unit(benchmark::kMillisecond);

/// Mark-up with an entity every few characters; ten times as much should take ten times as long.
void StripTagsTenfold(benchmark::State& state) {
    constexpr int kEntities = 20'000;
    const auto markUp = [](int count) {
        CString text;
        for (int i = 0; i < count; ++i) {
            text += L"&nbsp;x<b>&alpha;</b>";
        }
        return text;
    };
    const CString large = markUp(10 * kEntities);
    const CString small = markUp(kEntities);
    ReportRatio(
        state, [&] { benchmark::DoNotOptimize(Korva::StripTags(large)); },
        TenTimes([&] { benchmark::DoNotOptimize(Korva::StripTags(small)); }));
}
BENCHMARK(StripTagsTenfold)->Iterations(10)->Unit(benchmark::kMillisecond);

/// Reading whole records should take a fraction of one system call for each byte.
void LineRecFileAgainstSystemCalls(benchmark::State& state) {
    DataFile file(Records(kRecords));
    const auto callPerByte = [&] {
        const CFile* const data = file.Rewound();
        for (std::int64_t byte = 0; byte < data->GetLength(); ++byte) {
        }
    };
    ReportRatio(
        state, [&] { ReadAll(file.Rewound()); }, callPerByte);
}
BENCHMARK(LineRecFileAgainstSystemCalls)->Iterations(5)->Unit(benchmark::kMillisecond);

/// A million members from the whole range; half of the numbers asked for are members.
void BitContainerAgainstStdSet(benchmark::State& state) {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> anyMember(0, CBitContainer::kEnd - 1);
    CBitContainer bits;
    std::set<int> tree;
    std::vector<int> queries;
    while (bits.size() < kMembers) {
        const int x = anyMember(random);
        bits.insert(x);
        tree.insert(x);
        queries.push_back(random() % 2 == 0 ? x : anyMember(random));
    }
    std::ranges::shuffle(queries, random);

    const auto lookUpAll = [&](const auto& set) {
        int found = 0;
        for (const int x : queries) {
            found += set.contains(x);
        }
        benchmark::DoNotOptimize(found);
    };
    ReportRatio(
        state, [&] { lookUpAll(bits); }, [&] { lookUpAll(tree); });
}
BENCHMARK(BitContainerAgainstStdSet)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
