#include "ui/SmileyManager.h"

#include "app/log/Logger.h"
#include "art/SymbolLibrary.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/values/Number.h"

#include <map>

namespace brimble {

namespace {

struct State {
    std::shared_ptr<rt::MovieClip> smileys;
    std::map<std::string, std::shared_ptr<rt::BitmapData>, std::less<>> smileysDic;
    bool rendered {false};
    bool initialized {false};
};

State& state()
{
    static State s;
    return s;
}

std::shared_ptr<rt::MovieClip> createContainer()
{
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>(SmileyManager::CONTAINER_SYMBOL);
    if (!clip)
        throw rt::ArgumentError("the smiley set's symbol is missing");
    return clip;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& SmileyManager::SMILEYS_REPLACEMENTS()
{
    static const std::vector<std::pair<std::string, std::string>> table {
        {"_fist", "(fist)"},
        {"_coffee", "(coffee)"},
        {"_ninja", "("},
        {"_pirate-flag", "(pirate)"},
        {"_unamused", ":("},
        {"_thinking", "(think)"},
        {"_thumbs-down", "(no)"},
        {"_lightsaber", "(lightsaber)"},
        {"_4-leaf-clover", "(clover)"},
        {"_facepalm", "(facepalm)"},
        {"_broken-heart", "<"},
        {"_fire", "(fire)"},
        {"_hamburger-fries", "(food)"},
        {"_hankey", "(hankey)"},
        {"_pencil", "(pencil)"},
        {"_lips", "("},
        {"_microphone", "(microphone)"},
        {"_football", "(football)"},
        {"_alien", "(alien)"},
        {"_phone", "(phone)"},
        {"_didnt-hear-it", "(didnthearit)"},
        {"__D", ":D"},
        {"_peace-symbol", "(peace)"},
        {"___D", "(evil)"},
        {"_O_o", "O"},
        {"_candle", "(candle)"},
        {"_;)", ";)"},
        {"_cool", "(cool)"},
        {"_icecream", "(icecream)"},
        {"_moon", "(moon)"},
        {"_rose", "(rose)"},
        {"_v-hand", "("},
        {"_wait", "(wait)"},
        {"_angel", "(angel)"},
        {"_controller", "(game)"},
        {"_in-your-face", "(inyourface)"},
        {"_baseball-bat", "(baseballbat)"},
        {"_music-note", "(music)"},
        {"_scream", "(fear)"},
        {"_sleeping", "(sleep)"},
        {"__@", "(angry)"},
        {"_umbrella", "(umbrella)"},
        {"_sports-car", "("},
        {"__O", ":O"},
        {"_worried", "(worry)"},
        {"_tv", "("},
        {"_DX", "DX"},
        {"_tada", "(party)"},
        {"_wine", "(wine)"},
        {"_lightning", "(lightning)"},
        {"_wasnt-me", "(wasntme)"},
        {"_heartEyes", "(inlove)"},
        {"_ghost", "(ghost)"},
        {"_airplane", "(airplane)"},
        {"_XD", "XD"},
        {"_sparkles", "(sparkles)"},
        {"_sword", "(sword)"},
        {"_present", "(_present)"},
        {"_clap", "(clap)"},
        {"_hand", "("},
        {"_smirk", "(smirk)"},
        {"_bat", "("},
        {"_D__", ":S"},
        {"_bomb", "(bomb)"},
        {"_kissing", ":*"},
        {"_skull", "(skull)"},
        {"_cigarette", "(cigarette)"},
        {"_wave", "(wave)"},
        {"_snowman", "(snowman)"},
        {"_cross", "(fingercross)"},
        {"_hearts-flying", "(heartsflying)"},
        {"_cloud-raining", "(rain)"},
        {"_sun", "("},
        {"_T_T", "T.T"},
        {"_crown", "(crown)"},
        {"____", ":\\"},
        {"_checkmark", "(checkmark)"},
        {"_waiting", "(late)"},
        {"_ok", "(ok)"},
        {"_dollars", "(money)"},
        {"_blush", "(blush)"},
        {"_didnt-see-it", "(didntseeit)"},
        {"_flower", "(flower)"},
        {"_giggle", "(giggle)"},
        {"_lalala", "(lala)"},
        {"_heart", "<3"},
        {"_nerd", "(nerd)"},
        {"_thumbs-up", "(yes)"},
        {"___P", ":P"},
        {"_closed-lock", "(padlock)"},
        {"_light-bulb", "(lightbulb)"},
        {"_yawning", "(yawn)"},
        {"_rainbow", "(rainbow)"},
        {"_mask", "(mask)"},
        {"_heart-with-arrow", "(cupid)"},
        {"_my-lips-are-sealed", ":X"},
        {"__))", ":)"},
        {"_ring", "(ring)"},
        {"_soccerball", "(soccerball)"},
        {"___", ":|"},
        {"_apple", "(apple)"},
        {"_slapping", "(slap)"}};
    return table;
}

void SmileyManager::init()
{
    State& s = state();
    s.initialized = true;
    // The session controller the game built.
    SessionController* sessions = SessionController::instance();
    if (!sessions)
        return;
    sessions->sessionStarted()->addOnce(Listener<>::create([] { loadSmileys(); }));
}

void SmileyManager::loadSmileys()
{
    State& s = state();
    s.smileys = createContainer();
    splitSmileys();
}

void SmileyManager::splitSmileys()
{
    State& s = state();
    if (!s.smileys)
        s.smileys = createContainer();
    rt::MovieClip& clip = *s.smileys;
    clip.setWidth(45);
    clip.setHeight(45);
    clip.stop();
    s.smileysDic.clear();
    for (int frame = 1; frame <= clip.totalFrames(); ++frame) {
        clip.gotoAndStop(frame);
        int width = std::max(1, rt::toInt32(2 * clip.width()));
        int height = std::max(1, rt::toInt32(2 * clip.height()));
        auto data = rt::BitmapData::create(width, height, true, 0x00FFFFFF);
        data->draw(clip);
        s.smileysDic[clip.currentFrameLabel().value_or(std::string())] = data;
    }
    s.rendered = true;
}

std::shared_ptr<rt::Bitmap> SmileyManager::getSmiley(std::string_view name)
{
    State& s = state();
    if (!s.rendered)
        splitSmileys();
    std::shared_ptr<rt::BitmapData> data;
    if (auto found = s.smileysDic.find(name); found != s.smileysDic.end()) {
        data = found->second;
    } else {
        Logger::error("Smiley not found:", name);
        data = rt::BitmapData::create(45, 45, false, 0xFFFFFFFF);
    }
    return rt::Bitmap::create(data, "auto", true);
}

bool SmileyManager::initialized()
{
    return state().initialized;
}

void SmileyManager::resetForTesting()
{
    state() = State();
}

} // namespace brimble
