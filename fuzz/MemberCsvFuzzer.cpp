// Reads any text as the CSV line of a member point and of a sub-span. What is read must be fit to
// report, and must read back whole when it is written and read again.

#include <cstdint>
#include <cstdlib>

#include "kvutil/platform/Unicode.h"
#include "kvutil/steel/MemberPoint.h"
#include "kvutil/steel/SubSpan.h"

namespace {

using Korva::Data::CRestraint;

int StoredBits(CRestraint restraint) {
    restraint.MakeConsistent();
    return restraint.RestFlag() & CRestraint::ALL_RESTRAINTS;
}

bool Same(double a, double b) {
    return a == b || (a != a && b != b);
}

bool SameNumbers(const Korva::Steel::CMemberPoint& a, const Korva::Steel::CMemberPoint& b) {
    return Same(a.GetPos(), b.GetPos());
}

bool SameNumbers(const Korva::Steel::CSubSpan& a, const Korva::Steel::CSubSpan& b) {
    const auto same = [](const Korva::Vec3<double>& u, const Korva::Vec3<double>& v) {
        return Same(u.x, v.x) && Same(u.y, v.y) && Same(u.z, v.z);
    };
    return same(a.GetForcesLeft(), b.GetForcesLeft()) &&
           same(a.GetForcesRight(), b.GetForcesRight()) &&
           same(a.GetMomentsLeft(), b.GetMomentsLeft()) &&
           same(a.GetMomentsRight(), b.GetMomentsRight());
}

template <class Record>
void ReadTwice(CString line) {
    Record record;
    if (!record.CSVLineIn(line)) return;
    record.GetString({});

    line = record.CSVLineOut();
    Record again;
    if (!again.CSVLineIn(line) || again.Get1Index() != record.Get1Index() ||
        StoredBits(again.GetRestraint()) != StoredBits(record.GetRestraint()) ||
        !Same(again.GetRestraint().LoadHeight(), record.GetRestraint().LoadHeight()) ||
        !SameNumbers(again, record)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CString line = Korva::Platform::FromUtf8({reinterpret_cast<const char*>(data), size});
    ReadTwice<Korva::Steel::CMemberPoint>(line);
    ReadTwice<Korva::Steel::CSubSpan>(line);
    return 0;
}
