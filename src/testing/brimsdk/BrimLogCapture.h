#pragma once

#include "brimsdk/utils/BrimLogger.h"

#include <string>
#include <vector>

namespace brim {

// Collects the library's log lines while it lives (tests read what was logged), then puts the
// previous sink back.
class BrimLogCapture {
public:
    BrimLogCapture()
        : _previous(BrimLogger::setSink([this](const std::string& line) { _lines.push_back(line); }))
    {
    }
    ~BrimLogCapture() { BrimLogger::setSink(std::move(_previous)); }
    BrimLogCapture(const BrimLogCapture&) = delete;
    BrimLogCapture& operator=(const BrimLogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    BrimLogger::Sink _previous;
};

} // namespace brim
