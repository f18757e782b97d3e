#pragma once

// The song player manager for tests: every clip asked for is a FakeSound the test drives.

#include "media/FakeSound.h"
#include "media/SongPlayerManager.h"
#include "runtime/values/Value.h"

#include <memory>
#include <vector>

namespace brimble::testing {

class FakeSongPlayerManager : public SongPlayerManager {
public:
    std::shared_ptr<ISound> getSound(const rt::Value& urls, bool, bool) override
    {
        sounds.push_back(std::make_shared<FakeSound>(urls.get("songUrl").toString()));
        return sounds.back();
    }
    void finishAll()
    {
        for (auto& s : sounds)
            s->finish();
    }
    // Every clip asked for, oldest first.
    std::vector<std::shared_ptr<FakeSound>> sounds;
};

} // namespace brimble::testing
