/*
 * Keeps one dictionary of smiley pictures by name, filled from the frames of a compiled-in clip
 * and, when a download address is set, replaced by a downloaded set. init() ties loading to the
 * first session start; loadSmileys() renders the local frames at once and then starts the
 * download, whose listeners swap the dictionary only after the whole text has been read and
 * checked. getSmiley() renders the local frames itself when nothing has been loaded yet, so it can
 * be called at any time. All of this shares the single State object.
 */
#include "ui/SmileyManager.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/geom/Matrix.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace brimble {

namespace {

// Everything the static methods share, held in one object so that a reset is a single assignment.
struct State {
    std::shared_ptr<rt::MovieClip> smileys;
    // Owns the running download. The loader's listeners hold a bare pointer to it, so it has to
    // stay here while they may run.
    std::shared_ptr<rt::URLLoader> download;
    // The transparent comparison lets getSmiley look up a string_view without building a string.
    std::map<std::string, std::shared_ptr<rt::BitmapData>, std::less<>> smileysDic;
    // True once smileysDic has been filled; until then getSmiley renders the local set first.
    bool rendered {false};
    bool initialized {false};
};

// The state is built on first use, and the same first call registers the reset that tests run.
State& state()
{
    static State s;
    static const rt::testing::ResetOnce resetRegistration {"brimble::SmileyManager", &SmileyManager::resetForTesting};
    return s;
}

// Fails loudly when the symbol is missing or is not a movie clip, so callers can use the result
// without a null check.
std::shared_ptr<rt::MovieClip> createContainer()
{
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>(SmileyManager::CONTAINER_SYMBOL);
    if (!clip)
        throw rt::ArgumentError("the smiley set's symbol is missing");
    return clip;
}

// Standard base64 (padding optional); nullopt for any other character.
std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text)
{
    std::vector<std::uint8_t> out;
    // Four characters carry three bytes, so this reserves enough for the whole output.
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    size_t end = text.size();
    while (end > 0 && text[end - 1] == '=')
        --end;
    // Padding fills a group of four that holds at least two digits, so more than two signs cannot
    // be valid.
    if (text.size() - end > 2)
        return std::nullopt;
    for (size_t i = 0; i < end; ++i) {
        char c = text[i];
        int v = c >= 'A' && c <= 'Z' ? c - 'A'
            : c >= 'a' && c <= 'z'   ? c - 'a' + 26
            : c >= '0' && c <= '9'   ? c - '0' + 52
            : c == '+'               ? 62
            : c == '/'               ? 63
                                     : -1;
        if (v < 0)
            return std::nullopt;
        // Each character adds six bits, and a full group of 24 is cut into three bytes by casts
        // that keep the low eight bits. "TWFu" gives 19, 22, 5 and 46, which is 0x4D616E, the
        // bytes of "Man".
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A single leftover character has six bits, too few for a byte.
    if (count == 1)
        return std::nullopt;
    // Two leftover characters hold 12 bits: one byte and four spare bits that the shift drops.
    // "TQ" gives 1232, and 1232 >> 4 is 77, the letter M.
    if (count == 2)
        out.push_back(static_cast<std::uint8_t>(bits >> 4));
    // Three leftover characters hold 18 bits: two bytes and two spare bits. "TWE" gives 0x13584,
    // which yields 0x4D and 0x61, "Ma".
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return out;
}

// Reads a whole downloaded set; throws std::runtime_error naming what is wrong, so that nothing of
// a damaged set is used.
std::map<std::string, std::shared_ptr<rt::BitmapData>, std::less<>> readRemoteSet(const std::string& text)
{
    // Checked before parsing, so an oversized text costs no further work; a text of exactly the
    // limit passes.
    if (text.size() > SmileyManager::MAX_REMOTE_BYTES)
        throw std::runtime_error(
            "the set is larger than " + std::to_string(SmileyManager::MAX_REMOTE_BYTES) + " bytes");
    rt::Value document = rt::JSON::parse(text);
    rt::Value set = document.isObject() ? document.get("smileys") : rt::Value::undefined();
    if (!set.isObject())
        throw std::runtime_error("no \"smileys\" object");
    std::map<std::string, std::shared_ptr<rt::BitmapData>, std::less<>> pictures;
    for (const auto& [name, value] : set.asObject()->entries()) {
        if (!value.isString())
            throw std::runtime_error("the entry " + name.str() + " is not text");
        auto bytes = decodeBase64(value.asString());
        // The set is PNG only: the runtime's decoder would take other pictures too.
        static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The length is compared first, because std::equal would otherwise read past the end of a
        // short entry. Text that is not base64 gives no bytes and fails here too.
        bool png = bytes && bytes->size() >= sizeof(signature)
            && std::equal(std::begin(signature), std::end(signature), bytes->begin());
        auto picture = png ? rt::Loader::decodePixels(*bytes) : nullptr;
        // Bad base64, a wrong signature and a failed decode all end in a null picture and share
        // this message.
        if (!picture)
            throw std::runtime_error("the entry " + name.str() + " is not a PNG image");
        if (picture->width() > SmileyManager::MAX_REMOTE_SIDE || picture->height() > SmileyManager::MAX_REMOTE_SIDE)
            throw std::runtime_error("the entry " + name.str() + " is larger than "
                + std::to_string(SmileyManager::MAX_REMOTE_SIDE) + " pixels a side");
        // Kept at the size the compiled-in set renders to: the chat measures a smiley by its picture.
        constexpr int side = 2 * SmileyManager::LAYOUT_SIDE;
        auto kept = rt::BitmapData::create(side, side, true, 0x00FFFFFF);
        rt::Matrix fit;
        // Width and height are scaled separately, so a picture that is not square is stretched to
        // fill the square. A 12 by 12 picture is scaled by 90 / 12 = 7.5 both ways.
        fit.scale(static_cast<double>(side) / picture->width(), static_cast<double>(side) / picture->height());
        kept->draw(*picture, &fit, nullptr, nullptr, true);
        pictures[name.str()] = kept;
    }
    // Every name in the table must be present. Names outside the table are not refused; they stay
    // in the dictionary and can be requested as well.
    for (const auto& [name, code] : SmileyManager::SMILEYS_REPLACEMENTS()) {
        if (!pictures.contains(name))
            throw std::runtime_error("the smiley " + name + " is missing");
    }
    return pictures;
}

} // namespace

// Built on the first call and handed out by reference afterwards. The names must match the clip's
// frame labels and the keys of a downloaded set, since readRemoteSet refuses a set that lacks one
// of them.
const std::vector<std::pair<std::string, std::string>>& SmileyManager::SMILEYS_REPLACEMENTS()
{
    static const std::vector<std::pair<std::string, std::string>> table {{"_fist", "(fist)"}, {"_coffee", "(coffee)"},
        {"_ninja", "("}, {"_pirate-flag", "(pirate)"}, {"_unamused", ":("}, {"_thinking", "(think)"},
        {"_thumbs-down", "(no)"}, {"_lightsaber", "(lightsaber)"}, {"_4-leaf-clover", "(clover)"},
        {"_facepalm", "(facepalm)"}, {"_broken-heart", "<"}, {"_fire", "(fire)"}, {"_hamburger-fries", "(food)"},
        {"_hankey", "(hankey)"}, {"_pencil", "(pencil)"}, {"_lips", "("}, {"_microphone", "(microphone)"},
        {"_football", "(football)"}, {"_alien", "(alien)"}, {"_phone", "(phone)"}, {"_didnt-hear-it", "(didnthearit)"},
        {"__D", ":D"}, {"_peace-symbol", "(peace)"}, {"___D", "(evil)"}, {"_O_o", "O"}, {"_candle", "(candle)"},
        {"_;)", ";)"}, {"_cool", "(cool)"}, {"_icecream", "(icecream)"}, {"_moon", "(moon)"}, {"_rose", "(rose)"},
        {"_v-hand", "("}, {"_wait", "(wait)"}, {"_angel", "(angel)"}, {"_controller", "(game)"},
        {"_in-your-face", "(inyourface)"}, {"_baseball-bat", "(baseballbat)"}, {"_music-note", "(music)"},
        {"_scream", "(fear)"}, {"_sleeping", "(sleep)"}, {"__@", "(angry)"}, {"_umbrella", "(umbrella)"},
        {"_sports-car", "("}, {"__O", ":O"}, {"_worried", "(worry)"}, {"_tv", "("}, {"_DX", "DX"}, {"_tada", "(party)"},
        {"_wine", "(wine)"}, {"_lightning", "(lightning)"}, {"_wasnt-me", "(wasntme)"}, {"_heartEyes", "(inlove)"},
        {"_ghost", "(ghost)"}, {"_airplane", "(airplane)"}, {"_XD", "XD"}, {"_sparkles", "(sparkles)"},
        {"_sword", "(sword)"}, {"_present", "(_present)"}, {"_clap", "(clap)"}, {"_hand", "("}, {"_smirk", "(smirk)"},
        {"_bat", "("}, {"_D__", ":S"}, {"_bomb", "(bomb)"}, {"_kissing", ":*"}, {"_skull", "(skull)"},
        {"_cigarette", "(cigarette)"}, {"_wave", "(wave)"}, {"_snowman", "(snowman)"}, {"_cross", "(fingercross)"},
        {"_hearts-flying", "(heartsflying)"}, {"_cloud-raining", "(rain)"}, {"_sun", "("}, {"_T_T", "T.T"},
        {"_crown", "(crown)"}, {"____", ":\\"}, {"_checkmark", "(checkmark)"}, {"_waiting", "(late)"}, {"_ok", "(ok)"},
        {"_dollars", "(money)"}, {"_blush", "(blush)"}, {"_didnt-see-it", "(didntseeit)"}, {"_flower", "(flower)"},
        {"_giggle", "(giggle)"}, {"_lalala", "(lala)"}, {"_heart", "<3"}, {"_nerd", "(nerd)"}, {"_thumbs-up", "(yes)"},
        {"___P", ":P"}, {"_closed-lock", "(padlock)"}, {"_light-bulb", "(lightbulb)"}, {"_yawning", "(yawn)"},
        {"_rainbow", "(rainbow)"}, {"_mask", "(mask)"}, {"_heart-with-arrow", "(cupid)"}, {"_my-lips-are-sealed", ":X"},
        {"__))", ":)"}, {"_ring", "(ring)"}, {"_soccerball", "(soccerball)"}, {"___", ":|"}, {"_apple", "(apple)"},
        {"_slapping", "(slap)"}};
    return table;
}

void SmileyManager::init()
{
    State& s = state();
    // Set before the controller is looked up, so initialized() reports that init() was called, not
    // that smileys are loaded.
    s.initialized = true;
    // The session controller the game built.
    SessionController* sessions = SessionController::instance();
    // Without a controller nothing is scheduled, and getSmiley falls back to rendering the local
    // set on its first request.
    if (!sessions)
        return;
    // addOnce drops the listener after its first call, so later session starts do not load again.
    sessions->sessionStarted()->addOnce(Listener<>::create([] { loadSmileys(); }));
}

void SmileyManager::loadSmileys()
{
    State& s = state();
    s.smileys = createContainer();
    // The local set goes in before the download starts, so requests made in the meantime find
    // their pictures.
    splitSmileys();
    if (remoteSetUrl.empty())
        return;
    auto loader = rt::URLLoader::create();
    // The listeners belong to the loader, so capturing the shared pointer in them would make the
    // loader own itself and never be freed.
    rt::URLLoader* raw = loader.get();
    // A set past the limit is dropped while it arrives; it would be refused whole anyway.
    loader->addEventListener("progress", [raw] {
        if (raw->bytesLoaded() > static_cast<double>(MAX_REMOTE_BYTES)) {
            raw->close();
            Logger::warn("[SmileyManager] Failed to load the smileys",
                "the set is larger than " + std::to_string(MAX_REMOTE_BYTES) + " bytes");
        }
    });
    loader->addEventListener("complete", [raw] {
        State& current = state();
        try {
            // The set is read into a local first. If reading throws, the dictionary has not been
            // touched and the set in use stays whole.
            auto pictures = readRemoteSet(raw->data().isString() ? raw->data().asString() : std::string());
            Logger::info("[SmileyManager] Loaded smileys from the server.");
            current.smileysDic = std::move(pictures);
            current.rendered = true;
        } catch (const std::exception& e) {
            Logger::warn("[SmileyManager] Failed to load the smileys", e.what());
        }
    });
    // A download that fails leaves the compiled-in set; that is not worth a report.
    loader->addEventListener("ioError", [] {});
    // Stored before load() so that the loader outlives this function; a repeated call replaces the
    // reference to the earlier loader.
    s.download = loader;
    loader->load(rt::URLRequest(remoteSetUrl));
}

// Fills the dictionary from the clip: it steps through the frames, draws each into its own bitmap
// at twice the layout size and files it under the frame's label.
void SmileyManager::splitSmileys()
{
    State& s = state();
    // The clip is still missing when getSmiley asks for a picture before loadSmileys has run.
    if (!s.smileys)
        s.smileys = createContainer();
    rt::MovieClip& clip = *s.smileys;
    clip.setWidth(LAYOUT_SIDE);
    clip.setHeight(LAYOUT_SIDE);
    clip.stop();
    // Starting empty keeps pictures of a previous set from mixing with this one.
    s.smileysDic.clear();
    // Movie clip frames are numbered from 1, so the last one is totalFrames itself.
    for (int frame = 1; frame <= clip.totalFrames(); ++frame) {
        clip.gotoAndStop(frame);
        // Measured after the move to the frame, because frames can differ in size. A frame 45 wide
        // gives 90 pixels, and an empty one still gets a bitmap of at least one pixel.
        int width = std::max(1, rt::toInt32(2 * clip.width()));
        int height = std::max(1, rt::toInt32(2 * clip.height()));
        auto data = rt::BitmapData::create(width, height, true, 0x00FFFFFF);
        data->draw(clip);
        // A frame without a label is filed under the empty name, and a later frame with the same
        // label replaces the earlier one.
        s.smileysDic[clip.currentFrameLabel().value_or(std::string())] = data;
    }
    s.rendered = true;
}

// Looks the name up and wraps the shared picture. A display object can have only one parent, so
// each request needs a bitmap of its own, while the pixels exist once.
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

// Drops the pictures, the loader and both flags together. remoteSetUrl lies outside State and
// keeps its value, so a test that sets it has to clear it.
void SmileyManager::resetForTesting()
{
    state() = State();
}

} // namespace brimble
