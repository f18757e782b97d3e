#pragma once

// A scripted player for journey tests: plays the whole brimble program in this process, the same
// objects main() builds, against the local servers, on the manual loop. It acts only as a person
// would, through the stage's pointer and keyboard input at stage coordinates: it taps what shows a
// text (or is named so), types into the field that holds the focus, presses back, and waits on the
// loop's clock until a screen is on top or a text shows.
//
// At every step it checks what a person would notice: the tapped object lies inside the stage and
// a hit test at its centre reaches it; no text on screen is a translation key and no lookup missed
// the table; no error box came up that the journey did not expect; nothing escaped the loop. Each
// step also runs every layout check on the frame it leaves (checkLayout's rules: no text clipped by
// its field, nothing tappable cut by the stage's edges, no text under 3:1 contrast with what is
// drawn behind it, no picture left as the placeholder once the pictures arrived, no blank button,
// no content off the stage's sides, no text partly covered, no row tappable on a sliver only, no
// empty field without a label): a finding fails the step, naming the
// screen, the object's path and the rule, unless the journey said beforehand why it is expected.
// Each step leaves a snapshot under the build folder and the journey a contact sheet of them all
// (sheet.png). A failing step throws, naming the journey, the step and why, and keeps the snapshots.
//
//   ScriptedPlayer player("new-player", DevServer::shared());
//   player.start();
//   player.waitForScreen("AuthWelcomeScreen");
//   player.tap("Sign up with e-mail");
//
// Headless by default; with BRIMBLE_JOURNEY_WINDOW=1 (under Xvfb, say) the program opens its window.

#include "runtime/loop/ManualLoop.h"
#include "shell/CommandLine.h"
#include "shell/Settings.h"
#include "testing/journeys/TapTargets.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class BitmapData;
class DisplayObject;
class Stage;
} // namespace rt

namespace brimble {
class Program;
}

namespace brimble::testing {

class DevServer;

// What a failed step throws: "journey J, step N (what): why".
class JourneyFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a journey's program starts.
struct JourneyOptions {
    std::string device {"iPhone5"};
    // Given after "--", as if the game was opened with them (a deep link).
    std::vector<std::string> launchArguments;
    // The remote notification the game is launched from, as JSON.
    std::optional<std::string> launchNotification;
    // The button the phone taps by itself on its own alerts ("0": the first), or "none": they stay
    // on the screen for the player to tap.
    std::string alertAnswer {"0"};
    // Runs once the settings are written, before the program starts (seeding the storage).
    std::function<void(const Settings&)> beforeStart;
    // The phone's folders (storage, cache, device ids, keychain), kept from one start of the game
    // to the next; empty: a fresh phone, cleared when the journey ends.
    std::filesystem::path phoneFolder;
    // Whether each step leaves its snapshot and the journey its contact sheet (a run of hundreds
    // of steps, the census's, writes its own pictures instead).
    bool stepSnapshots {true};
};

class ScriptedPlayer {
public:
    static constexpr double DEFAULT_TIMEOUT_MS = 30000;
    static constexpr std::uint32_t BACK_KEY = 16777238;

    using Options = JourneyOptions;

    ScriptedPlayer(std::string journey, DevServer& server, Options options = {});
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Starts the program as main() does, and waits for its first frame.
    void start();

    // --- steps ---
    // A text a step names in English is looked for as its translation when the game speaks another
    // language (the English table's text, or its start before a placeholder).
    // Taps the shown object whose text is `textOrName` (blanks collapsed; any case when no exact
    // match shows), or that is named so; waits for it to be tappable first.
    void tap(std::string_view textOrName, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Taps, then waits until the screen `className` is on top; a person whose tap did nothing
    // visible within three seconds taps once more (twice at most).
    void tapForScreen(std::string_view textOrName, std::string_view className, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Taps the n-th (from 0) tappable object showing that text or name, top to bottom.
    void tapNth(std::string_view textOrName, int n, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Taps the tappable object showing that text or named so that stands level with the shown
    // text `rowText` (a row's picture beside its name), the nearest up or down.
    void tapBeside(std::string_view textOrName, std::string_view rowText, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Taps these words inside a longer text (a link in a sentence).
    void tapWords(std::string_view words, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Drags a finger up the middle of the stage by `distance` stage pixels, as a person scrolls
    // a page down, and lets the page come to rest.
    void scrollDown(double distance);
    // Types into the field holding the focus.
    void type(std::string_view text);
    // The Return key on the focused field.
    void pressReturn();
    // The screen's back button (the one shown that a hit test reaches).
    void back(double timeoutMs = DEFAULT_TIMEOUT_MS);
    // The phone's own back key (Android's); what the game leaves to the phone sends the app to the
    // background, as Android does.
    void pressBackKey();
    // The player opens the game again from the phone's recent apps.
    void bringToFront();
    // Until the screen (or popup) on top is of that class (the bare class name is enough).
    void waitForScreen(std::string_view className, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Until a text shows on screen that holds `text`.
    void waitForText(std::string_view text, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Until `done` holds; `what` names the step.
    void waitUntil(std::string_view what, const std::function<bool()>& done, double timeoutMs = DEFAULT_TIMEOUT_MS);
    // Lets `ms` of loop time pass, as a person looking at the screen would.
    void idle(double ms);
    // Writes the frame shown now as the next numbered snapshot (each step also does).
    void snapshot(std::string_view label);
    // An error box whose title or text holds `text` may come up from now on, once.
    void expectErrorPopup(std::string_view text);
    // The error boxes expected that have not come up, which are no longer expected.
    std::vector<std::string> takeExpectedErrors() { return std::exchange(_expectedErrors, {}); }
    // From now on a text that the chosen language's table lacks may show in English (the game
    // carries the English table only): still a fault when English lacks it too.
    void acceptEnglishFallback() { _englishFallback = true; }
    // From now on the layout checks may find `rule` on the screen `screen` (its bare class name),
    // on an object whose path holds `pathPart`, for `reason` (which must be given: a finding let
    // pass says why).
    void expectLayoutFinding(
        std::string_view screen, std::string_view pathPart, std::string_view rule, std::string_view reason);
    // Fails the current journey at this point, with `why`.
    [[noreturn]] void fail(std::string_view why);

    // --- the screen census ---
    // From now on a step's layout findings are kept for takeFindings() rather than failing it.
    void collectFindings(bool on) { _collectFindings = on; }
    std::vector<std::string> takeFindings() { return std::exchange(_collected, {}); }
    // From now on the loop's clock also stands while a sound loads (its download and decoding run
    // in real time, on threads), as it stands for the servers' calls: a tap that starts a clip is
    // then judged on the clip, however slow the machine.
    void waitForSounds(bool on) { _waitForSounds = on; }
    // A thing on the screen on top that takes taps, where a finger would land on it.
    using Tappable = testing::Tappable;
    // Every object of the popup on top (else of the current screen, and the header over it) that
    // listens for taps, lies inside the stage and that a hit test at its centre reaches, top to
    // bottom; one per point a finger can land on.
    std::vector<Tappable> tappablesOnTop() const;
    // A finger on that point of the stage, as a step.
    void tapAt(double x, double y, std::string_view what);
    // Frames and replies until `done` holds or `timeoutMs` of loop time passed, with no check and
    // no frame drawn (a benchmark's first frame is its own); whether it holds.
    bool runUntil(const std::function<bool()>& done, double timeoutMs);
    // Until every picture asked for has arrived or failed (at most `timeoutMs`), as a step.
    void waitForPictures(double timeoutMs = 10000);
    // The file the last snapshot went to.
    std::filesystem::path lastSnapshot() const
    {
        return _snapshots.empty() ? std::filesystem::path {} : _snapshots.back().file;
    }

    // --- what a player sees ---
    bool shows(std::string_view text) const;
    // Whether the game went to the background (the phone shows something else).
    bool inBackground() const;
    // Whether a tap on that text or name would reach it now.
    bool tappable(std::string_view textOrName) const;
    // Every text shown, top to bottom of the display list's order.
    std::vector<std::string> textsOnScreen() const;
    // The class of the popup on top, else of the current screen (inside a navigation container,
    // its own current screen); "none".
    std::string screenOnTop() const;
    // Whether a log line holds `text` (from `since`, a mark of logMark()).
    bool logged(std::string_view text, std::size_t since = 0) const;
    std::size_t logMark() const { return _log.size(); }

    Program& program() { return *_program; }
    rt::Loop& loop() { return _loop.loop(); }
    const Settings& settings() const { return _settings; }
    const std::filesystem::path& folder() const { return _folder; }
    std::shared_ptr<rt::Stage> stage() const;

private:
    using Found = TapCandidate;
    struct Snapshot {
        std::filesystem::path file;
        std::string label;
        std::shared_ptr<rt::BitmapData> thumbnail; // for the contact sheet
    };

    void beginStep(std::string what);
    void endStep();
    void checkScreen();
    std::vector<std::string> layoutFindings(const rt::BitmapData& frame) const;
    void writeSnapshot(const rt::BitmapData& frame, std::string_view label);
    void pump(const std::function<bool()>& done, double timeoutMs);
    void press(double x, double y);
    std::vector<Found> candidates(std::string_view textOrName) const;
    std::string whyNotTappable(std::string_view textOrName) const;
    void tapFound(std::string_view textOrName, int n, double timeoutMs);
    void writeSheet() const;

    std::string _journey;
    DevServer& _server;
    Options _options;
    rt::testing::ManualLoop _loop;
    std::filesystem::path _run;
    bool _ownsRun {true};
    std::filesystem::path _folder;
    Settings _settings;
    CommandLine _commandLine;
    std::unique_ptr<Program> _program;
    std::vector<std::string> _log;
    std::size_t _checkedLog {0};
    std::size_t _checkedUncaught {0};
    std::vector<std::string> _expectedErrors;
    bool _englishFallback {false};
    struct ExpectedFinding {
        std::string screen;
        std::string pathPart;
        std::string rule;
        std::string reason;
        std::string detailPart {}; // empty: any finding of that rule there
    };
    std::vector<ExpectedFinding> _expectedFindings;
    std::vector<Snapshot> _snapshots;
    int _step {0};
    std::string _stepName;
    double _lastTapAt {-1e9};
    bool _collectFindings {false};
    bool _waitForSounds {false};
    std::vector<std::string> _collected;
};

} // namespace brimble::testing
