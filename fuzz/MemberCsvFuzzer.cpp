// Reads any text as the CSV line of a member point and of a sub-span. What is read must be fit to
// report, and must keep its number and its restraints when it is written and read again.

#include <cstdint>
#include <cstdlib>

#include "kvutil/platform/Unicode.h"
#include "kvutil/steel/MemberPoint.h"
#include "kvutil/steel/SubSpan.h"

namespace {

using Korva::Data::CRestraint;

int StoredBits(CRestraint restraint) {
    restraint.MakeConsistent();
    if (restraint.IsEnc(false)) restraint.Remove(CRestraint::CA | CRestraint::CB);
    return restraint.RestFlag() & CRestraint::ALL_RESTRAINTS;
}

template <class Record>
void ReadTwice(CString line) {
    Record record;
    record.CSVLineIn(line);
    record.GetString({});

    line = record.CSVLineOut();
    Record again;
    again.CSVLineIn(line);
    if (again.Get1Index() != record.Get1Index() ||
        StoredBits(again.GetRestraint()) != StoredBits(record.GetRestraint())) {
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
