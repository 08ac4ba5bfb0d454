#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace Korva::Testing {

/// A program in the scratch folder that records how it was started.
class RecordingProgram {
public:
    explicit RecordingProgram(const std::string& name)
        : m_record(ScratchFolder() / (name + ".record")) {
        WriteFile(ScratchFolder() / name,
                  "#!/bin/sh\n"
                  "printf '%s\\n' \"$(pwd -P)\" \"$@\" > \"$0.part\"\n"
                  "mv \"$0.part\" \"$0.record\"\n");
        std::filesystem::permissions(ScratchFolder() / name, std::filesystem::perms::owner_all);
    }

    /// Waits for a run and gives its working folder, then its arguments. Empty if none comes.
    std::vector<std::string> AwaitRecord() const {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!exists(m_record) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
        }
        std::vector<std::string> lines;
        std::ifstream in(m_record);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        std::filesystem::remove(m_record);
        return lines;
    }

private:
    std::filesystem::path m_record;
};

}  // namespace Korva::Testing
