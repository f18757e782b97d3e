#pragma once

// The outside music services' calls against the local music service: the manual loop's clock
// follows the wall clock while a reply is awaited, and every line logged is kept.

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble::testing {

class MusicServiceTest : public ::testing::Test {
protected:
    MusicServiceTest()
        : server(DevServer::shared())
    {
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::VIDEO_SEARCH_ROOT = server.url("music");
        GameConfig::STREAMING_SEARCH_ROOT = server.url("music");
        server.clearScripts("music");
        mark = server.logMark();
    }
    ~MusicServiceTest() override
    {
        server.clearScripts("music");
        rt::URLRequestDefaults::setCAFile({});
        rt::testing::resetAll();
    }

    template<typename F> bool pump(const F& done)
    {
        for (int i = 0; i < 400 && !done(); ++i) {
            loop->runUntil(done, 50);
            loop.advance(50);
        }
        return done();
    }
    // Lets whatever is in flight end.
    void settle()
    {
        pump([] { return false; });
    }
    bool loggedLine(const std::string& part) const
    {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    rt::testing::ManualLoop loop;
    DevServer& server;
    int64_t mark {0};
    std::vector<std::string> logged;
};

} // namespace brimble::testing
