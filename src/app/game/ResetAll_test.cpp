#include "runtime/testing/ResetList.h"

#include "brimsdk/constants/BrimSdkConfig.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/vo/Playlist.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/media/SoundMixer.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/GenreCountUIManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace brimble {
namespace {

// A static of each kind the game keeps (a static member, a function-local container, a singleton
// of the platform library, the runtime's device profile), changed as a test would change it: one
// resetAll() brings every one back to what a fresh program reads, with no list of them anywhere.
struct Case {
    const char* name;
    void (*change)();
    std::string (*read)();
};

const Case cases[] = {
    {"the stage's width", [] { UIUtils::stageWidth = 320; }, [] { return std::to_string(UIUtils::stageWidth); }},
    {"a game constant", [] { GameConstants::isTrial = true; },
        [] { return std::string(GameConstants::isTrial ? "trial" : "full"); }},
    {"an address of the game", [] { GameConfig::GRAPH_URL = "https://graph.test"; },
        [] { return GameConfig::GRAPH_URL; }},
    {"the playlists' picture address", [] { Playlist::setPIC_URL_PREFIX("https://pictures.test/"); },
        [] { return Playlist::PIC_URL_PREFIX(); }},
    {"the cash the headers show", [] { CashAmountUIManager::setCashAmount(40); },
        [] { return std::to_string(CashAmountUIManager::cashAmount()); }},
    {"the genre count the headers show", [] { GenreCountUIManager::setGenreCount(3); },
        [] { return std::to_string(GenreCountUIManager::genreCount()); }},
    {"the platform server", [] { brim::BrimSdkConfig::setServerOverride("https://platform.test"); },
        [] { return brim::BrimSdkConfig::SERVER_URL(); }},
    {"the device", [] { rt::Capabilities::useProfile("iPhone5"); }, [] { return rt::Capabilities::model(); }},
    {"the audio playback mode",
        [] { rt::SoundMixer::setAudioPlaybackMode(rt::SoundMixer::AUDIO_PLAYBACK_MODE_AMBIENT); },
        [] { return rt::SoundMixer::audioPlaybackMode(); }},
};

TEST(ResetAll, BringsBackEveryStaticATestChanged)
{
    std::vector<std::string> fresh;
    for (const Case& c : cases)
        fresh.push_back(c.read());
    for (const Case& c : cases)
        c.change();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(cases[i].read(), fresh[i]) << cases[i].name << ": the change did not take";

    rt::testing::resetAll();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].read(), fresh[i]) << cases[i].name;
}

} // namespace
} // namespace brimble
