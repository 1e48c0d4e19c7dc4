// FaultList: the faults a reader finds in one file, told in a single log line at the end so
// a broken file costs one line however broken it is, and however often it is read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

class FaultList {
public:
    FaultList(std::string kind, std::string file) : kind_(std::move(kind)), file_(std::move(file)) {}
    void add(std::string what) {
        if (listed_.size() < kListed) listed_.push_back(std::move(what));
        ++count_;
    }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    // Logs the line (if anything went wrong); `outcome` says what the reader did about it.
    void report(const std::string& outcome) const {
        if (count_ == 0) return;
        std::string line = kind_ + " " + file_ + ": ";
        for (std::size_t i = 0; i < listed_.size(); ++i) line += (i ? "; " : "") + listed_[i];
        if (count_ > listed_.size())
            line += "; and " + std::to_string(count_ - listed_.size()) + " more";
        logOnce(line + " (" + outcome + ")");
    }

private:
    static constexpr std::size_t kListed = 4;
    std::string kind_, file_;
    std::vector<std::string> listed_;
    std::size_t count_ = 0;
};

}  // namespace engine
