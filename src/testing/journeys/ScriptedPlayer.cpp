/*
 * Plays the game through a Program it owns, by taps, keys and waits, and ends the journey with a
 * JourneyFailure as soon as a step cannot be done or leaves a problem behind. A step opens with
 * beginStep, finds its target by the texts or names shown, has pump run frames and server replies
 * until a condition holds, and closes with endStep, which judges the log, the texts and the layout
 * and takes the snapshot. The constructor prepares folders, clock and settings, and start() makes
 * the program, so it comes before any step that touches the stage. The captured log, _lastTapAt
 * and the lists of expected errors and findings are shared by the steps; their time-outs run on
 * the loop's clock.
 */
#include "testing/journeys/ScriptedPlayer.h"
#include "testing/journeys/TapTargets.h"

#include "app/game/Game.h"
#include "app/main/Main.h"
#include "app/preloader/BrimblePreloader.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "core/log/Logger.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "platform/native/halves/AirPushNotification.h"
#include "render/PangoTextMetrics.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/media/Sound.h"
#include "runtime/text/TextMetricsProvider.h"
#include "runtime/xml/XML.h"
#include "shell/Program.h"
#include "testing/DevServer.h"
#include "testing/SettledGame.h"
#include "ui/LayoutChecks.h"
#include "ui/PictureManager.h"
#include "ui/generic/NavigationContainer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <unistd.h>

namespace brimble::embedded {
// The English table as XML text: a root whose children are entries, each with a key and a
// translation element.
std::string_view translationsEn();
} // namespace brimble::embedded

namespace brimble::testing {

namespace fs = std::filesystem;

namespace {

// A step names what it looks for by the English words; in another language the same words are
// that text's translation. The English table's texts (and each one's start before its first
// placeholder, for a step that waits for the start of a sentence) with their keys.
const std::multimap<std::string, std::string, std::less<>>& englishKeys()
{
    // Parsed once, on first use, and kept. It is a multimap because several keys can have the same
    // English text; std::less<> lets a string_view be looked up without making a string of it.
    static const auto keys = [] {
        std::multimap<std::string, std::string, std::less<>> out;
        rt::XmlElement root = rt::XML::parse(brimble::embedded::translationsEn());
        for (const rt::XmlElement& entry : root.children) {
            // These point into root, which lives until the loop is over; the table gets copies.
            const std::string *key = nullptr, *text = nullptr;
            for (const rt::XmlElement& child : entry.children) {
                if (child.name == "key")
                    key = &child.text;
                else if (child.name == "translation")
                    text = &child.text;
            }
            if (!key || !text || text->empty())
                continue;
            out.emplace(*text, *key);
            // "Score: {points} today" is entered whole and also as "Score:", the spaces before the
            // brace cut off. A text that begins with a placeholder has no such start, hence open >
            // 0.
            if (const auto open = text->find('{'); open != std::string::npos && open > 0)
                out.emplace(text->substr(0, text->find_last_not_of(' ', open - 1) + 1), *key);
        }
        return out;
    }();
    return keys;
}

// The longest stretch of a translation without placeholders, which shows whatever fills them.
std::string fixedStretch(const std::string& text)
{
    std::string longest;
    // "You beat {name} by {points} points!" gives the pieces "You beat", "by" and "points!", and
    // the first is returned, being the longest with 8 characters; of equal ones the earlier stays.
    // The bound is <= so that a placeholder at the very end still leads to one last, empty piece,
    // where the loop stops.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t open = text.find('{', at);
        const std::size_t end = open == std::string::npos ? text.size() : open;
        std::string piece = text.substr(at, end - at);
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (piece.size() > longest.size())
            longest = piece;
        if (open == std::string::npos)
            break;
        const std::size_t close = text.find('}', open);
        // A brace that is not closed takes the rest of the text with it: one past the end stops
        // the loop.
        at = close == std::string::npos ? text.size() + 1 : close + 1;
    }
    return longest;
}

// What the English words may show as: the translations of every text they are (else, of the few
// they are part of), then the words themselves (a name, a player's text).
std::vector<std::string> inShownLanguage(std::string_view english)
{
    std::vector<std::string> forms;
    const std::string locale = TranslationManager::getCurrentLocale();
    // In English, or before a locale is set, the words stand for themselves and no table is read.
    if (!locale.empty() && locale != "en" && !english.empty()) {
        std::vector<std::string> keys;
        for (auto [at, end] = englishKeys().equal_range(english); at != end; ++at)
            keys.push_back(at->second);
        // Only words that are no whole text or start of one are searched for inside the texts, and
        // at most four keys are taken, so that a short common word does not stand for half the
        // table.
        if (keys.empty()) {
            for (const auto& [text, key] : englishKeys())
                if (text.find(english) != std::string::npos && keys.size() < 4)
                    keys.push_back(key);
        }
        for (const auto& key : keys) {
            std::string form = fixedStretch(TranslationManager::getText(key));
            // An empty form, from a translation made of placeholders alone, has to be dropped:
            // shows() searches with find, and an empty string is found in every text.
            if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
                forms.push_back(std::move(form));
        }
    }
    // The words as given come last, so a translation is tried before them; adding them in every
    // case also means the list is not empty, which whyNotTappable counts on when it takes the
    // front.
    forms.emplace_back(english);
    return forms;
}

// writeSnapshot makes the thumbnails at this scale and writeSheet sizes its cells by it, so the
// two must stay the same.
constexpr double SHEET_SCALE = 0.25;

// Where the journeys leave their snapshots: the build folder of the tests.
fs::path snapshotRoot()
{
#ifdef BRIMBLE_JOURNEY_SNAPSHOTS
    return BRIMBLE_JOURNEY_SNAPSHOTS;
#else
    // Without the build's define, the snapshots go under the system's temporary folder.
    return fs::temp_directory_path() / "brimble-journeys";
#endif
}

// Unset, empty and "0" mean headless; anything else, even "false", opens the window.
bool windowRequested()
{
    const char* value = std::getenv("BRIMBLE_JOURNEY_WINDOW");
    return value && *value && std::string_view(value) != "0";
}

// A text that is a translation key, not what the key stands for: capitals, digits and underscores.
bool looksLikeKey(const std::string& text)
{
    // "GAME_OVER" counts as a key. "OK" has no underscore and passes as a text, as do names ending
    // in an underscore or holding two in a row. The test for an empty text comes first because the
    // others read the first and last characters.
    if (text.empty() || text[0] < 'A' || text[0] > 'Z' || text.back() == '_' || text.find('_') == std::string::npos
        || text.find("__") != std::string::npos)
        return false;
    return std::all_of(
        text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

} // namespace

// Prepares everything but the program itself, which start() makes. The journey's name is also the
// name of its snapshot folder, so two journeys need different names: the second would remove the
// first one's pictures and log.
ScriptedPlayer::ScriptedPlayer(std::string journey, DevServer& server, Options options)
    : _journey(std::move(journey))
    , _server(server)
    , _options(std::move(options))
{
    // What the game's own design draws so, on every journey that meets it.
    expectLayoutFinding("ProfileScreen", "weeklyTextfield", "low-contrast",
        "the high-score toggle draws the tab not chosen in the lighter 0xB2BCC2 by design");
    expectLayoutFinding("ProfileScreen", "allTimeTextfield", "low-contrast",
        "the high-score toggle draws the tab not chosen in the lighter 0xB2BCC2 by design");
    for (const char* tabs : {"CurrentOpponentsScreen", "LikedSongScreen"})
        expectLayoutFinding(tabs, "Tab.description", "low-contrast",
            "a tab not chosen draws its description in the paler 0x82A3B4 by design");
    expectLayoutFinding("PickAPlaylistScreen", "freeText", "low-contrast",
        "the free trial's orange label, 0xFF6B12 on white, is 2.9:1: the offer's own colour");
    for (const char* picker : {"NatterlyFriendsListScreen", "SelectMultipleChatFriendsScreen"})
        expectLayoutFinding(picker, "LetterTab", "empty-group",
            "the alphabetised list heads every letter, its contacts or none: every group has a header even when "
            "empty");
    _folder = snapshotRoot() / _journey;
    fs::remove_all(_folder);
    fs::create_directories(_folder);
    // A phone folder given by the journey keeps its contents from one player to the next and is
    // left in place at the end, as a phone that is used again would be. Otherwise the run gets a
    // folder of its own, which the destructor removes.
    if (!_options.phoneFolder.empty()) {
        _run = _options.phoneFolder;
        _ownsRun = false;
        fs::create_directories(_run);
    } else {
        // mkdtemp writes the real name over the X's in this same buffer, so after the call pattern
        // is the folder that was made.
        std::string pattern = (fs::temp_directory_path() / ("brimble-journey-" + _journey + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make the run folder " + pattern);
        _run = pattern;
    }
    // The server may be shared with journeys that ran before, whose scripts must not answer this
    // one.
    _server.clearScripts();
    // The game's clock is the loop's, years back; the servers date what they send by the same
    // one, so that the times left and the ages they send read as a player would see them. It is
    // set before anything is seeded, so that the seeded records are dated by it too, and once per
    // server: a later journey's loop starts at the same time again, and a clock set back would
    // hold back what the earlier one left due (a bot's turn).
    static std::set<pid_t> serversOnTheLoopsClock;
    // insert tells whether the process id is new to the set, so a server started again under
    // another id has its clock set once as well.
    if (serversOnTheLoopsClock.insert(_server.pid()).second)
        _server.control("POST", "/clock", nlohmann::json {{"now", _loop.loop().now() / 1000}}.dump());
    // The sink holds this object and writes into _log, from which checkScreen, logged and fail
    // read. The destructor has to unhook it before _log goes.
    Logger::setConsole([this](const std::string& line) { _log.push_back(line); });
    _loop.recordUncaughtErrors();
    rt::TextMetricsProvider::install(std::make_shared<PangoTextMetrics>());

    // What scripts/play's launcher writes for a fresh run.
    _settings.gameUrl = server.url("game");
    _settings.platformUrl = server.url("platform");
    _settings.realtimeUrl = server.url("realtime");
    _settings.musicUrl = server.url("music");
    _settings.storageUrl = server.url("storage");
    _settings.sdkUrl = server.url("sdk");
    _settings.webUrl = server.url("web");
    _settings.graphUrl = server.url("social");
    // Takes what follows the last colon as the port: a realtime URL ending in ":8443" gives
    // ".realtime.localhost:8443". The URL must therefore end in its port, with no path behind it.
    _settings.realtimeOriginSuffix
        = ".realtime.localhost:" + _settings.realtimeUrl.substr(_settings.realtimeUrl.rfind(':') + 1);
    _settings.caFile = server.caFile();
    // All four folders lie in the run folder, so a journey that is given an earlier one's phone
    // folder finds what the game stored there.
    _settings.storageDir = (_run / "storage").string();
    _settings.cacheDir = (_run / "cache").string();
    _settings.deviceDir = (_run / "device").string();
    _settings.keychainDir = (_run / "keychain").string();
    _settings.device = _options.device;
    _settings.alertAnswer = _options.alertAnswer;
#ifdef BRIMBLE_APP_DIR
    _settings.appDir = BRIMBLE_APP_DIR;
#endif
    _commandLine.headless = !windowRequested();
    _commandLine.launchArguments = _options.launchArguments;
    _commandLine.launchNotification = _options.launchNotification;
}

// The order matters. The contact sheet needs the program still there, the game's remaining work
// has to end while stage and loop live, and the console is unhooked before the log it writes to is
// destroyed. When start() was not called, there is no program and the middle part is skipped.
ScriptedPlayer::~ScriptedPlayer()
{
    try {
        // An exception leaving a destructor would end the whole test process, so a sheet that
        // cannot be written is only reported.
        if (_options.stepSnapshots)
            writeSheet();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "journey %s: no contact sheet: %s\n", _journey.c_str(), e.what());
    }
    // The whole log stays beside the snapshots.
    if (FILE* out = std::fopen((_folder / "log.txt").c_str(), "w")) {
        for (const auto& line : _log)
            std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
    if (_program) {
        // What is still moving ends first (a delayed tween holds its screen until it runs).
        pump([] { return false; }, 3000);
        if (auto stage = _program->stage())
            stage->removeChildren();
        native::AirPushNotification::sharedInstance().setGateway({});
        settleGameWork(_loop.loop());
        // The real-time channel's stream holds timers of this loop: it goes while the loop lives.
        brim::RealTimeService::resetForTesting();
        _program.reset();
    }
    Logger::setConsole(nullptr);
    _server.clearScripts();
    std::error_code ec;
    // With the error code, remove_all reports a failure instead of throwing, and a folder that
    // cannot be removed does not spoil the journey's result.
    if (_ownsRun)
        fs::remove_all(_run, ec);
}

// Null until start() has made the program. What only looks at the screen, such as textsOnScreen
// and layoutFindings, takes that for an empty screen.
std::shared_ptr<rt::Stage> ScriptedPlayer::stage() const
{
    return _program ? _program->stage() : nullptr;
}

void ScriptedPlayer::start()
{
    beginStep("start the game");
    // The journey may still change the settings here, for instance point one at another folder;
    // this has to come before the Program is made from them.
    if (_options.beforeStart)
        _options.beforeStart(_settings);
    _program = std::make_unique<Program>(_settings, _commandLine, _loop.loop());
    const auto arguments = _options.launchArguments;
    // The hook holds its own copy of the arguments. The preloader is put on the stage first, so
    // that it is there when the launch arguments and the resize event go out.
    _program->setStartHook([arguments](const std::shared_ptr<rt::Stage>& stage) {
        BrimblePreloader::create(stage, [] { return Main::create(); });
        rt::NativeApplication::instance().invoke(arguments);
        stage->dispatchEvent(rt::Event::RESIZE);
    });
    _program->start();
    _loop.stepFrames(1);
    endStep();
}

// --- steps ---

void ScriptedPlayer::beginStep(std::string what)
{
    // Number and name appear in the failure message and under the snapshot, so a step calls this
    // before anything that can fail.
    ++_step;
    _stepName = std::move(what);
}

// Closes a step, and the order is chosen for the reader of a failure: problems in the log and
// texts come first, as they need no waiting, then the layout, then the snapshot of the frame last
// judged, and only then the failure. A step whose first look finds nothing costs no extra time.
void ScriptedPlayer::endStep()
{
    checkScreen();
    auto frame = _program ? _program->currentFrame() : nullptr;
    // With no frame drawn there is nothing to measure or to picture; the checks of log and texts
    // have been made by then.
    if (!frame)
        return;
    auto findings = layoutFindings(*frame);
    // What only passes by (a screen sliding in, answers sliding out, a picture on its way) is
    // no fault: a finding stands only when every look over the next two seconds sees it again.
    auto key = [](const std::string& finding) {
        // "screen: path: rule: detail" without the detail, whose measures move with the object.
        auto first = finding.find(": ");
        // "PvpListScreen: list.row: low-contrast: 2.9 on white" is cut to "PvpListScreen:
        // list.row: low-contrast". With fewer than three separators the position stays npos and
        // the whole finding is its own key.
        auto second = first == std::string::npos ? first : finding.find(": ", first + 2);
        auto third = second == std::string::npos ? second : finding.find(": ", second + 2);
        return finding.substr(0, third);
    };
    // A picture still on its way may be what a blank tile waits for: on a loaded machine it takes
    // longer than the two seconds, so the looks go on while one is.
    for (int look = 0; !findings.empty() && (look < 10 || (look < 60 && PictureManager::loadsInFlight() > 0)); ++look) {
        // Ten looks of 200 ms make the two seconds; while pictures load it can be sixty, which is
        // 12 seconds.
        pump([] { return false; }, 200);
        auto later = _program->currentFrame();
        if (!later)
            break;
        frame = later;
        auto seen = layoutFindings(*frame);
        // Only what was found before and is found again is kept, in its newest wording. A finding
        // that goes away once is dropped for good, and so is one that first turns up in a later
        // look; the next step's check can still see that one.
        std::vector<std::string> kept;
        for (const auto& finding : seen) {
            if (std::any_of(
                    findings.begin(), findings.end(), [&](const std::string& f) { return key(f) == key(finding); }))
                kept.push_back(finding);
        }
        findings = std::move(kept);
    }
    if (auto loading = PictureManager::loadsInFlight())
        _log.push_back("[journey] step " + std::to_string(_step) + ": " + std::to_string(loading)
            + " pictures still on their way: empty holders are not judged yet");
    if (_options.stepSnapshots)
        writeSnapshot(*frame, _stepName);
    // In this mode the findings that stood are gathered and the journey goes on. The problems
    // checkScreen finds still end it.
    if (_collectFindings) {
        _collected.insert(_collected.end(), findings.begin(), findings.end());
        return;
    }
    if (!findings.empty()) {
        std::string why = "the layout checks found:";
        for (const auto& finding : findings)
            why += "\n    " + finding;
        fail(why);
    }
}

std::vector<std::string> ScriptedPlayer::layoutFindings(const rt::BitmapData& frame) const
{
    auto stage = this->stage();
    if (!stage)
        return {};
    LayoutCheckOptions options;
    // While pictures are loading, the checks are told so, and do not take a holder that is still
    // empty for a fault.
    options.picturesSettled = PictureManager::loadsInFlight() == 0;
    std::vector<std::string> out;
    for (const auto& issue : checkLayout(*stage, frame, shortName(screenOnTop()), options)) {
        // Screen and rule must be equal, while path and detail need only contain the expected
        // part, since the full path and the measures vary.
        bool expected = std::any_of(_expectedFindings.begin(), _expectedFindings.end(), [&](const ExpectedFinding& e) {
            return e.screen == issue.screen && e.rule == issue.rule && issue.path.find(e.pathPart) != std::string::npos
                && issue.detail.find(e.detailPart) != std::string::npos;
        });
        if (!expected)
            out.push_back(issue.toString());
    }
    return out;
}

// Lets one kind of finding pass for the rest of the journey. The reason is required and goes to
// the log, so that log.txt shows what was not held against a screen.
void ScriptedPlayer::expectLayoutFinding(
    std::string_view screen, std::string_view pathPart, std::string_view rule, std::string_view reason)
{
    if (reason.find_first_not_of(" \t") == std::string_view::npos)
        throw std::invalid_argument("a layout finding is let pass only with its reason");
    _expectedFindings.push_back({std::string(screen), std::string(pathPart), std::string(rule), std::string(reason)});
    _log.push_back("[journey] the layout checks let pass " + std::string(rule) + " on " + std::string(screen) + " at "
        + std::string(pathPart) + ": " + std::string(reason));
}

// Does not return: callers such as tapWords use their result straight after it without looking
// again. The message is put together before the snapshot is tried, so it tells the state at the
// moment of failure.
void ScriptedPlayer::fail(std::string_view why)
{
    std::string message = "journey " + _journey + ", step " + std::to_string(_step) + " (" + _stepName
        + "): " + std::string(why) + "\n  on top: " + screenOnTop() + "\n  texts shown:";
    for (const auto& text : textsOnScreen())
        message += " \"" + text + "\"";
    message += "\n  snapshots and log: " + _folder.string();
    message += "\n  last log lines:";
    // The last 25 lines: of 40 it starts at index 15. With 25 or fewer it starts at 0, as the
    // unsigned subtraction would wrap round.
    for (std::size_t i = _log.size() > 25 ? _log.size() - 25 : 0; i < _log.size(); ++i)
        message += "\n    " + _log[i];
    // A snapshot that cannot be written must not hide the reason for the failure.
    try {
        snapshot("FAILED " + _stepName);
    } catch (const std::exception&) {
    }
    throw JourneyFailure(message);
}

// What a person would notice on this screen, since the last check.
void ScriptedPlayer::checkScreen()
{
    // All problems are gathered first and reported in one failure. _checkedLog and
    // _checkedUncaught remember how far earlier checks read, so each line and each escaped error
    // is judged once, at the end of the step in which it came.
    std::vector<std::string> problems;
    for (; _checkedLog < _log.size(); ++_checkedLog) {
        const std::string& line = _log[_checkedLog];
        // With _englishFallback set, a missing entry is let pass when the same line says that the
        // text is then looked up in the default locale.
        const bool shownInEnglish
            = _englishFallback && line.find("looking up in the default locale") != std::string::npos;
        if (line.find("no entry for key") != std::string::npos && !shownInEnglish)
            problems.push_back("a text has no translation: " + line);
        if (line.find("ScreenManager.showErrorPopup") != std::string::npos) {
            auto expected = std::find_if(_expectedErrors.begin(), _expectedErrors.end(),
                [&](const std::string& text) { return line.find(text) != std::string::npos; });
            // Each expected text covers one error box and is used up by it: two boxes with the
            // same words need two calls of expectErrorPopup.
            if (expected != _expectedErrors.end())
                _expectedErrors.erase(expected);
            else
                problems.push_back("an error box came up: " + line);
        }
    }
    const auto& uncaught = _loop.recordUncaughtErrors();
    for (; _checkedUncaught < uncaught.size(); ++_checkedUncaught)
        problems.push_back("an error escaped the loop: " + uncaught[_checkedUncaught]);
    for (const auto& text : textsOnScreen()) {
        if (looksLikeKey(text))
            problems.push_back("a translation key shows instead of its text: " + text);
    }
    if (!problems.empty()) {
        std::string why;
        for (const auto& p : problems)
            why += (why.empty() ? "" : "; ") + p;
        fail(why);
    }
}

// Frames, and between them the replies from the servers, until done or the loop's clock passed
// the time-out. While a call to the game or platform server is out, the clock waits for it (as
// long as a reply may take), so that a slow machine does not run the game's own time-outs early.
void ScriptedPlayer::pump(const std::function<bool()>& done, double timeoutMs)
{
    // A turn is a short run of the loop, a wait for the servers' replies, and one frame. done is
    // asked several times in a turn, so it must bear being called again and again. With a
    // condition that is false throughout, pump simply lets the given time pass, which is how many
    // steps use it.
    const double until = _loop->elapsed() + timeoutMs;
    while (!done() && _loop->elapsed() < until) {
        _loop->runUntil(done, 5);
        _loop->runUntil(
            [&] {
                // Calls are kept in three lists, two of the SDK and one of the game, and all have
                // to be empty. Sounds on their way count only when _waitForSounds is set.
                return done()
                    || (brim::ServerRequest::currentCalls().empty() && brim::BrimServerRequest::currentCalls().empty()
                        && ServerCall::CURRENT_CALLS().empty() && (!_waitForSounds || rt::Sound::loadsInFlight() == 0));
            },
            5000);
        if (done())
            break;
        _loop.stepFrames(1);
    }
}

void ScriptedPlayer::waitUntil(std::string_view what, const std::function<bool()>& done, double timeoutMs)
{
    beginStep("wait until " + std::string(what));
    pump(done, timeoutMs);
    // pump does not say whether the condition or the time-out stopped it, so the condition is
    // asked once more; the other waits do the same.
    if (!done())
        fail("not so after " + std::to_string(int(timeoutMs)) + " ms");
    endStep();
}

void ScriptedPlayer::waitForScreen(std::string_view className, double timeoutMs)
{
    beginStep("wait for the screen " + std::string(className));
    // A journey may name the class in full or by its short name.
    auto onTop = [&] {
        std::string top = screenOnTop();
        return top == className || shortName(top) == className;
    };
    pump(onTop, timeoutMs);
    if (!onTop())
        fail("not on top after " + std::to_string(int(timeoutMs)) + " ms");
    endStep();
}

void ScriptedPlayer::waitForText(std::string_view text, double timeoutMs)
{
    beginStep("wait for the text \"" + std::string(text) + "\"");
    pump([&] { return shows(text); }, timeoutMs);
    if (!shows(text))
        fail("not shown after " + std::to_string(int(timeoutMs)) + " ms");
    endStep();
}

void ScriptedPlayer::idle(double ms)
{
    beginStep("look for " + std::to_string(int(ms)) + " ms");
    pump([] { return false; }, ms);
    endStep();
}

// To be called before the step that brings the error box up, because the end of that step is where
// the box is judged.
void ScriptedPlayer::expectErrorPopup(std::string_view text)
{
    _expectedErrors.emplace_back(text);
}

void ScriptedPlayer::tap(std::string_view textOrName, double timeoutMs)
{
    beginStep("tap \"" + std::string(textOrName) + "\"");
    tapFound(textOrName, 0, timeoutMs);
    endStep();
}

void ScriptedPlayer::tapForScreen(std::string_view textOrName, std::string_view className, double timeoutMs)
{
    beginStep("tap \"" + std::string(textOrName) + "\" for the screen " + std::string(className));
    auto onTop = [&] {
        std::string top = screenOnTop();
        return top == className || shortName(top) == className;
    };
    // Up to three taps. After each of the first two the screen has 3000 ms to come up, after the
    // third the full time-out. If the screen is on top already, nothing is tapped. Each new try
    // looks for the target afresh, and fails when it can no longer be tapped.
    for (int attempt = 0; attempt < 3 && !onTop(); ++attempt) {
        if (attempt > 0)
            _log.push_back("[journey] the tap did nothing visible: tapping again");
        tapFound(textOrName, 0, timeoutMs);
        pump(onTop, attempt < 2 ? 3000 : timeoutMs);
    }
    if (!onTop())
        fail("not on top after the tap");
    endStep();
}

// n counts from 0, among the candidates that can be tapped; the step's name gives it counted from
// 1.
void ScriptedPlayer::tapNth(std::string_view textOrName, int n, double timeoutMs)
{
    beginStep("tap \"" + std::string(textOrName) + "\" number " + std::to_string(n + 1));
    tapFound(textOrName, n, timeoutMs);
    endStep();
}

void ScriptedPlayer::tapBeside(std::string_view textOrName, std::string_view rowText, double timeoutMs)
{
    beginStep("tap \"" + std::string(textOrName) + "\" beside \"" + std::string(rowText) + "\"");
    // Stops at the first candidate that cannot be tapped, exactly as tapFound counts, so that an
    // index found here means the same one there.
    auto tappableOnes = [&] {
        std::vector<Found> ok;
        for (auto& f : candidates(textOrName)) {
            if (!f.insideStage || !f.coveredBy.empty())
                break;
            ok.push_back(std::move(f));
        }
        return ok;
    };
    pump([&] { return !candidates(rowText).empty() && !tappableOnes().empty(); }, timeoutMs);
    auto rows = candidates(rowText);
    auto found = tappableOnes();
    if (rows.empty() || found.empty())
        fail(rows.empty() ? "the text \"" + std::string(rowText) + "\" is not shown" : whyNotTappable(textOrName));
    // Beside means nearest in height to the first match of the row's text: with the row at y 300
    // and buttons at 120, 290 and 480, the index is 1. Of two equally near, the earlier is taken.
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(found.size()); ++i) {
        if (std::abs(found[i].y - rows.front().y) < std::abs(found[nearest].y - rows.front().y))
            nearest = i;
    }
    tapFound(textOrName, nearest, timeoutMs);
    endStep();
}

// Taps a stretch of words inside a longer text, such as a link in a sentence. Unlike tap, it looks
// for the words exactly as given and does not try their translations.
void ScriptedPlayer::tapWords(std::string_view words, double timeoutMs)
{
    beginStep("tap the words \"" + std::string(words) + "\"");
    pump([&] { return _loop->elapsed() - _lastTapAt >= 1100; }, 2000);
    // Rewritten by each look, so that a failure tells what stood in the way the last time.
    std::string why = "no text shown holds them";
    auto aim = [&]() -> std::optional<rt::Point> {
        auto stage = this->stage();
        std::optional<rt::Point> at;
        eachShown(stage, [&](const std::shared_ptr<rt::DisplayObject>& object) {
            auto field = std::dynamic_pointer_cast<rt::TextField>(object);
            // The first field whose words can be reached wins; the walk goes on but changes
            // nothing more.
            if (at || !field)
                return;
            std::string text = field->text();
            // The point aimed at is in the middle of the words: if "Terms of Use", 12 characters
            // long, starts at 10, the character is 10 + 12 / 2 = 16.
            auto start = text.find(words);
            if (start == std::string::npos)
                return;
            // The middle character of the words (the texts aimed at are ASCII).
            auto box = field->getCharBoundaries(int(start + words.size() / 2));
            if (!box) {
                why = "the words are not laid out in " + describe(*field);
                return;
            }
            rt::Point p = field->localToGlobal({box->x + box->width / 2, box->y + box->height / 2});
            auto hit = stage->hitTarget(p.x, p.y);
            // A tap counts as reaching the field when it lands in it or on an object that holds
            // it, such as a button around its label. The stage holds everything, so landing on the
            // stage itself says nothing and is ruled out.
            bool reaches
                = hit && (isWithin(hit.get(), field.get()) || (hit != stage && isWithin(field.get(), hit.get())));
            if (!reaches) {
                why = "at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ") a tap reaches "
                    + (hit ? describe(*hit) : std::string("nothing")) + ", not " + describe(*field);
                return;
            }
            at = p;
        });
        return at;
    };
    pump([&] { return aim().has_value(); }, timeoutMs);
    auto at = aim();
    if (!at)
        fail(why);
    press(at->x, at->y);
    endStep();
}

void ScriptedPlayer::back(double timeoutMs)
{
    beginStep("press back");
    // Screens name their back button differently. The first name in this order with a button that
    // can be tapped is used, so one that is covered or off the stage does not keep a later name
    // from being found.
    static const std::vector<std::string_view> names {
        "backButton", "BackButton", "backButtonHeader", "backButtonHeaderPlaylistShop", "back"};
    auto reachable = [&]() -> std::string_view {
        for (auto name : names) {
            for (const auto& found : candidates(name)) {
                if (found.insideStage && found.coveredBy.empty())
                    return name;
            }
        }
        return {};
    };
    pump([&] { return !reachable().empty(); }, timeoutMs);
    auto name = reachable();
    if (name.empty())
        fail("no back button shows that a player can tap");
    tapFound(name, 0, timeoutMs);
    endStep();
}

void ScriptedPlayer::pressBackKey()
{
    beginStep("press the phone's back key");
    // On other devices the step fails at once, as a person could not do it there.
    if (_settings.device != "Android" && _settings.device != "KindleFire")
        fail("the phone " + _settings.device + " has no back key");
    auto& app = rt::NativeApplication::instance();
    // What the game leaves to the phone, Android does: the app goes to the background, where
    // the game runs no frames until it comes back.
    const bool taken = app.dispatchKey(rt::KeyboardEvent::KEY_DOWN, BACK_KEY);
    // The key is let go whether or not the game took it, so that the game does not go on seeing it
    // held down.
    app.dispatchKey(rt::KeyboardEvent::KEY_UP, BACK_KEY);
    if (taken)
        pump([] { return false; }, 400);
    else
        app.deactivate();
    endStep();
}

void ScriptedPlayer::bringToFront()
{
    beginStep("bring the game back to the front");
    rt::NativeApplication::instance().activate();
    pump([] { return false; }, 400);
    endStep();
}

bool ScriptedPlayer::inBackground() const
{
    return rt::NativeApplication::instance().applicationState() != rt::NativeApplication::ApplicationState::Active;
}

std::vector<ScriptedPlayer::Found> ScriptedPlayer::candidates(std::string_view textOrName) const
{
    // The first wording that finds anything supplies the whole list; wordings are not mixed, so an
    // index into the list refers to one of them.
    for (const auto& form : inShownLanguage(textOrName)) {
        auto found = tapCandidates(stage(), form);
        if (!found.empty())
            return found;
    }
    return {};
}

std::string ScriptedPlayer::whyNotTappable(std::string_view textOrName) const
{
    // The namespace has to be named: inside the class, the plain name would find this member
    // itself. The reason is given for the first wording only.
    return testing::whyNotTappable(stage(), inShownLanguage(textOrName).front());
}

void ScriptedPlayer::tapFound(std::string_view textOrName, int n, double timeoutMs)
{
    // A person does not tap twice within a second, and waits for what moves to stand still.
    pump([&] { return _loop->elapsed() - _lastTapAt >= 1100; }, 2000);
    // Kept between the calls of ready: the place of the n-th target when last looked at, and how
    // many looks in a row found it there again.
    std::optional<std::pair<double, double>> last;
    int still = 0;
    auto ready = [&] {
        auto found = candidates(textOrName);
        int ok = 0;
        for (const auto& f : found) {
            // Only candidates that can be tapped are counted, up to the first that cannot.
            if (!f.insideStage || !f.coveredBy.empty())
                break;
            if (ok++ == n) {
                std::pair<double, double> at {f.x, f.y};
                // The first look at a place gives 0, the second 1, the third 2, and then the
                // target counts as still. The places are compared exactly, so the slightest move
                // starts the count again.
                still = last && *last == at ? still + 1 : 0;
                last = at;
                return still >= 2;
            }
        }
        // A target that is gone or covered is forgotten; if it comes back, it has to stand still
        // anew.
        last.reset();
        still = 0;
        return false;
    };
    pump(ready, timeoutMs);
    if (!ready() && !(last && still >= 2))
        fail(whyNotTappable(textOrName));
    // ready returns true only after setting last, so there is a place to press here.
    press(last->first, last->second);
}

std::vector<ScriptedPlayer::Tappable> ScriptedPlayer::tappablesOnTop() const
{
    return testing::tappablesOnTop(stage());
}

// Presses the point as given, in stage coordinates: nothing checks that something tappable lies
// there or that it has stopped moving. Only the pause since the last tap is kept.
void ScriptedPlayer::tapAt(double x, double y, std::string_view what)
{
    beginStep("tap " + std::string(what));
    pump([&] { return _loop->elapsed() - _lastTapAt >= 1100; }, 2000);
    press(x, y);
    endStep();
}

// Not a step: it makes no check, takes no snapshot and does not fail on a time-out, but leaves the
// answer to the caller.
bool ScriptedPlayer::runUntil(const std::function<bool()>& done, double timeoutMs)
{
    pump(done, timeoutMs);
    return done();
}

void ScriptedPlayer::waitForPictures(double timeoutMs)
{
    beginStep("wait for the pictures");
    // Running out of time is no failure here; the end of the step then notes in the log how many
    // pictures are still on their way.
    pump([] { return PictureManager::loadsInFlight() == 0; }, timeoutMs);
    endStep();
}

// The window's left button: a native text box under it takes the focus, else the stage hears a
// touch at that point.
void ScriptedPlayer::press(double x, double y)
{
    auto stage = this->stage();
    // The native boxes are not objects of the stage, so they are asked first. Both ways set
    // _lastTapAt, from which the tapping steps keep their 1100 ms between taps.
    for (const auto& text : stage->stageTexts()) {
        if (text->visible() && text->viewPort().contains(x, y)) {
            text->assignFocus();
            _lastTapAt = _loop->elapsed();
            pump([] { return false; }, 200);
            return;
        }
    }
    stage->touchBegin(x, y);
    // The touch lasts two frames, so that the game sees it held before it ends.
    _loop.stepFrames(2);
    stage->touchEnd(x, y);
    _lastTapAt = _loop->elapsed();
    // What the tap starts, as a person sees it begin.
    pump([] { return false; }, 400);
}

void ScriptedPlayer::scrollDown(double distance)
{
    beginStep("scroll down by " + std::to_string(int(distance)));
    // Rows the player scrolled up pass under the header and out by the top edge, as they should.
    _expectedFindings.push_back({shortName(screenOnTop()), "", std::string(LayoutRule::TappableOffStage),
        "scrolled by the player", "cut by the stage's top edge"});
    auto stage = this->stage();
    // The finger goes down in the middle of the width, three quarters of the way down, and moves
    // up by the distance in ten equal parts: 300 on a stage 800 high goes from 600 to 300, 30 a
    // frame.
    const double x = stage->stageWidth() / 2;
    const double from = stage->stageHeight() * 0.75;
    constexpr int STEPS = 10;
    stage->touchBegin(x, from);
    for (int i = 1; i <= STEPS; ++i) {
        // A frame before every move makes it a drag the game can follow instead of one jump.
        _loop.stepFrames(1);
        stage->touchMove(x, from - distance * i / STEPS);
    }
    // Held still before the finger lifts: the page stops where it was dragged to.
    _loop.stepFrames(6);
    stage->touchEnd(x, from - distance);
    pump([] { return false; }, 1500);
    endStep();
}

void ScriptedPlayer::type(std::string_view text)
{
    beginStep("type \"" + std::string(text) + "\"");
    auto stage = this->stage();
    // A native box with the focus comes before the stage's own text field. Typing gives no focus
    // by itself, so a tap on the field has to come first.
    std::shared_ptr<rt::StageText> focused;
    for (const auto& field : stage->stageTexts())
        if (field->hasFocus())
            focused = field;
    if (focused)
        focused->typeKeys(text);
    else if (std::dynamic_pointer_cast<rt::TextField>(stage->focus()))
        stage->typeText(text);
    else
        fail("no text field holds the focus");
    pump([] { return false; }, 200);
    endStep();
}

void ScriptedPlayer::pressReturn()
{
    beginStep("press Return");
    auto stage = this->stage();
    std::shared_ptr<rt::StageText> focused;
    for (const auto& field : stage->stageTexts())
        if (field->hasFocus())
            focused = field;
    // Without a focused native box the key goes down and up on the stage; unlike type, this needs
    // no field to hold the focus.
    if (focused)
        focused->pressReturn();
    else
        stage->keyDown(13), stage->keyUp(13);
    pump([] { return false; }, 400);
    endStep();
}

// --- what a player sees ---

std::vector<std::string> ScriptedPlayer::textsOnScreen() const
{
    // Lists the texts in the order the stage is walked, then those of the native boxes. Duplicates
    // stay, as a journey may count how often a text shows.
    std::vector<std::string> out;
    auto stage = this->stage();
    if (!stage)
        return out;
    const rt::Rectangle stageRect(0, 0, stage->stageWidth(), stage->stageHeight());
    eachShown(stage, [&](const std::shared_ptr<rt::DisplayObject>& object) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(object);
        // An object that is no text field is asked for its caption. Texts wholly outside the stage
        // are left out, those partly inside are kept.
        std::string text = field ? collapsed(field->text()) : captionOf(*object);
        if (text.empty() || !stageRect.intersects(object->getBounds(stage.get())))
            return;
        out.push_back(std::move(text));
    });
    for (const auto& field : stage->stageTexts()) {
        // A password's characters are not shown to a player, so its box is left out, and with that
        // they stay out of failure messages as well.
        if (field->visible() && !field->text().empty() && !field->displayAsPassword())
            out.push_back(collapsed(field->text()));
    }
    return out;
}

// True when one shown text contains one of the wordings: "Play" is also found in "Playlist", and a
// sentence split over two fields is not found.
bool ScriptedPlayer::shows(std::string_view english) const
{
    const auto forms = inShownLanguage(english);
    for (const auto& shown : textsOnScreen())
        for (const auto& text : forms)
            if (shown.find(text) != std::string::npos)
                return true;
    return false;
}

bool ScriptedPlayer::tappable(std::string_view textOrName) const
{
    // Looks at the first candidate only, at this moment, without waiting for it to stand still;
    // meant for choosing a way, while tap does the waiting.
    auto found = candidates(textOrName);
    return !found.empty() && found.front().insideStage && found.front().coveredBy.empty();
}

std::string ScriptedPlayer::screenOnTop() const
{
    Game* game = Game::instance();
    if (!game || !game->screenManager())
        return "none";
    const auto& screens = game->screenManager();
    // A pop-up on the stage counts as the top before any screen. Below it, a navigation container
    // stands for the screen it is showing, or for itself when it shows none. The name returned is
    // the qualified one, or "none" before there is a game or a screen.
    if (auto popup = screens->getCurrentPopUp(); popup && popup->stage())
        return popup->classInfo().qualifiedName;
    auto screen = screens->getCurrentScreen();
    if (!screen)
        return "none";
    if (auto container = std::dynamic_pointer_cast<NavigationContainer>(screen);
        container && container->currentScreen())
        return container->currentScreen()->classInfo().qualifiedName;
    return screen->classInfo().qualifiedName;
}

// since is a position in the log, as logMark gave it, so what was logged before that moment does
// not count.
bool ScriptedPlayer::logged(std::string_view text, std::size_t since) const
{
    for (std::size_t i = since; i < _log.size(); ++i)
        if (_log[i].find(text) != std::string::npos)
            return true;
    return false;
}

// --- snapshots ---

void ScriptedPlayer::snapshot(std::string_view label)
{
    if (!_program)
        return;
    if (auto frame = _program->currentFrame())
        writeSnapshot(*frame, label);
}

void ScriptedPlayer::writeSnapshot(const rt::BitmapData& frame, std::string_view label)
{
    char name[32];
    // Files are numbered by snapshots taken, not by steps: a step without a frame leaves none and
    // a failure adds one. The step's own number is in the label.
    std::snprintf(name, sizeof name, "step-%03zu.png", _snapshots.size() + 1);
    fs::path file = _folder / name;
    Program::writePng(frame, file.string());
    // At least one pixel each way, however small the frame. The full picture goes to disk and only
    // this small copy stays in memory for the sheet.
    auto thumbnail = rt::BitmapData::create(
        std::max(1, int(frame.width() * SHEET_SCALE)), std::max(1, int(frame.height() * SHEET_SCALE)), false);
    rt::Matrix scale(SHEET_SCALE, 0, 0, SHEET_SCALE, 0, 0);
    thumbnail->draw(frame, &scale, nullptr, nullptr, true);
    _snapshots.push_back({file, std::to_string(_step) + " " + std::string(label), thumbnail});
}

// One picture of the whole journey: every snapshot at a quarter of its size, in rows, each with
// its step under it.
void ScriptedPlayer::writeSheet() const
{
    if (_snapshots.empty() || !_program)
        return;
    // The cells take their size from the current frame, so the sheet is laid out for snapshots of
    // that one size.
    auto first = _program->currentFrame();
    if (!first)
        return;
    constexpr int COLUMNS = 8;
    constexpr double SCALE = SHEET_SCALE;
    constexpr int CAPTION = 36;
    constexpr int PAD = 6;
    // A frame 640 wide gives cells of 160 + 6 = 166; the caption's height is added below the
    // picture.
    const int cellW = int(first->width() * SCALE) + PAD;
    const int cellH = int(first->height() * SCALE) + CAPTION + PAD;
    const int count = int(_snapshots.size());
    // Rounded up: 19 snapshots need (19 + 7) / 8 = 3 rows. With fewer than eight, the sheet is
    // only as wide as they are.
    const int rows = (count + COLUMNS - 1) / COLUMNS;
    const int columns = std::min(count, COLUMNS);
    auto sheet = rt::BitmapData::create(
        std::min(8191, columns * cellW + PAD), std::min(8191, rows * cellH + PAD), false, 0xFF3A3A3A);
    for (int i = 0; i < count; ++i) {
        const int x = PAD + (i % COLUMNS) * cellW;
        const int y = PAD + (i / COLUMNS) * cellH;
        // A full sheet is PAD + rows * cellH high, so its last row just fits. When the height was
        // cut to 8191, rows that no longer fit whole are left out.
        if (y + cellH > sheet->height())
            break;
        if (const auto& thumb = _snapshots[i].thumbnail)
            sheet->copyPixels(*thumb, thumb->rect(), rt::Point(x, y));
        auto caption = rt::TextField::create();
        rt::TextFormat format;
        format.font = "Futura Medium";
        format.size = 9;
        format.color = 0xFFFFFF;
        caption->setDefaultTextFormat(format);
        caption->setMultiline(true);
        caption->setWordWrap(true);
        caption->setWidth(cellW - PAD);
        caption->setHeight(CAPTION);
        caption->setText(_snapshots[i].label);
        // The caption starts one pixel below the picture and wraps within the cell's width.
        rt::Matrix at(1, 0, 0, 1, x, y + first->height() * SCALE + 1);
        sheet->draw(*caption, &at);
    }
    Program::writePng(*sheet, (_folder / "sheet.png").string());
}

} // namespace brimble::testing
