// CTest gives each case a process of its own, and these cases need that. When the program is run by
// hand with several of them, it does the same.

#include <iostream>

#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

// Asks for should_run, which the filter has already settled when the program start event fires, so
// a case that was filtered out is not run again.
std::vector<std::string> SelectedCases(const testing::UnitTest& program) {
    std::vector<std::string> names;
    for (int i = 0; i < program.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *program.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (test.should_run()) names.push_back(std::string(suite.name()) + '.' + test.name());
        }
    }
    return names;
}

// Runs this same program again with a filter that names one case. That run selects a single case,
// so its own listener returns early and the case runs there in the usual way. execl comes back
// just when it fails, and the work then counts as failed.
bool PassesAlone(const std::string& name) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const std::string filter = "--gtest_filter=" + name;
    return Succeeds(StartProcess(
        [&] { return execl(program.c_str(), program.c_str(), filter.c_str(), nullptr) == 0; }));
}

class OneProcessPerCase : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest& program) override {
        std::vector<std::string> cases = SelectedCases(program);
        const std::size_t count = cases.size();
        if (count < 2) return;

        // Runs the cases one after another and keeps the names of those that failed.
        std::erase_if(cases, PassesAlone);
        std::cout << "\nOf " << count << " cases, " << cases.size() << " failed.\n";
        for (const std::string& name : cases) {
            std::cout << "[  FAILED  ] " << name << '\n';
        }
        // Exits before the framework starts its own run, which would put the selected cases into
        // this one process.
        std::exit(cases.empty() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
};

// The initialiser runs before main, so the listener is in place when the tests start. The
// framework's list owns it from then on.
[[maybe_unused]] const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new OneProcessPerCase);
    return true;
}();

}  // namespace
}  // namespace Korva::Testing
