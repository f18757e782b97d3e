#include "testing/census/Census.h"
#include "testing/census/CensusJudge.h"

#include "app/game/Game.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/FacebookFriend.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/media/AudioOutput.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/media/Sound.h"
#include "runtime/net/Navigation.h"
#include "shell/Program.h"
#include "testing/DevServer.h"
#include "testing/journeys/Journeys.h"
#include "ui/LayoutChecks.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/generic/NavigationContainer.h"
#include "ui/popups/ScreenManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>

namespace brimble::testing {

namespace fs = std::filesystem;

namespace {

bool endsAtPart(const std::string& found, const std::string& path)
{
    return found == path
        || (found.size() > path.size() && found.compare(found.size() - path.size(), path.size(), path) == 0
            && found[found.size() - path.size() - 1] == '.');
}

} // namespace

bool CensusPath::covers(const std::string& found) const
{
    if (children.empty())
        return endsAtPart(found, path);
    for (const auto& child : children) {
        const std::string whole = path + "." + child;
        if (endsAtPart(found, whole))
            return true;
        // What the child holds: the child's path stands whole inside the found one.
        for (auto at = found.find(whole + "."); at != std::string::npos; at = found.find(whole + ".", at + 1)) {
            if (at == 0 || found[at - 1] == '.')
                return true;
        }
    }
    return false;
}

std::string CensusPath::text() const
{
    if (children.empty())
        return path;
    std::string out = path + ".{";
    for (std::size_t i = 0; i < children.size(); ++i)
        out += (i ? ", " : "") + children[i];
    return out + "}";
}

CensusShowing& CensusShowing::declare(std::string path, std::string rule, std::string reason)
{
    declared.push_back({{std::move(path)}, std::move(rule), std::move(reason)});
    return *this;
}

CensusShowing& CensusShowing::declareUnder(
    std::string path, std::vector<std::string> children, std::string rule, std::string reason)
{
    declared.push_back({{std::move(path), std::move(children)}, std::move(rule), std::move(reason)});
    return *this;
}

CensusShowing& CensusShowing::quiet(std::string path, std::string reason)
{
    quietTaps.push_back({{std::move(path)}, std::move(reason)});
    return *this;
}

CensusShowing& CensusShowing::quietUnder(std::string path, std::vector<std::string> children, std::string reason)
{
    quietTaps.push_back({{std::move(path), std::move(children)}, std::move(reason)});
    return *this;
}

CensusShowing& CensusShowing::quietItself(std::string path, std::string reason)
{
    quietTaps.push_back({{std::move(path)}, std::move(reason), false, true});
    return *this;
}

CensusShowing& CensusShowing::leaveOut(std::string path, std::string reason)
{
    quietTaps.push_back({{std::move(path)}, std::move(reason), true});
    return *this;
}

CensusShowing& CensusShowing::leaveOutUnder(std::string path, std::vector<std::string> children, std::string reason)
{
    quietTaps.push_back({{std::move(path), std::move(children)}, std::move(reason), true});
    return *this;
}

CensusShowing& CensusShowing::onlyOn(std::vector<std::string> devices)
{
    if (declared.empty())
        throw std::logic_error("onlyOn follows a declaration");
    declared.back().devices = std::move(devices);
    return *this;
}

CensusShowing& CensusShowing::expectError(std::string text)
{
    expectedErrors.push_back(std::move(text));
    return *this;
}

CensusShowing& CensusShowing::afterTap(std::string tapPath, const std::function<void(CensusShowing&)>& decide)
{
    CensusShowing row;
    row.openedBy = std::move(tapPath);
    decide(row);
    opened.push_back(std::move(row));
    return *this;
}

CensusShowing& CensusShowing::standsAs(std::string className)
{
    onTop = std::move(className);
    return *this;
}

CensusShowing& CensusArea::show(std::string className, std::string state, std::function<void(Census&)> open)
{
    CensusShowing showing;
    showing.className = std::move(className);
    showing.state = std::move(state);
    showing.open = std::move(open);
    showings.push_back(std::move(showing));
    return showings.back();
}

std::map<std::string, CensusArea>& censusAreas()
{
    static std::map<std::string, CensusArea> areas;
    return areas;
}

CensusAreaRegistration::CensusAreaRegistration(const char* name, void (*fill)(CensusArea&))
{
    auto& area = censusAreas()[name];
    area.name = name;
    fill(area);
}

Census::Census(ScriptedPlayer& player, DevServer& server, nlohmann::json seeded)
    : _player(player)
    , _server(server)
    , _seeded(std::move(seeded))
    , _tweets(native::installRecorder(native::AirCapabilities::composedTweetSeam()))
    , _messages(native::installRecorder(native::AirCapabilities::composedMessageSeam()))
{
    rt::setNavigationHandler([opened = _pagesOpened](const rt::URLRequest&, const std::string&) {
        ++*opened;
        return true;
    });
}

int Census::handedToPhone() const
{
    return *_pagesOpened + static_cast<int>(_tweets->entries().size() + _messages->entries().size());
}

void Census::goHome()
{
    auto& session = game().session();
    if (!session)
        return;
    screens().showPlayScreen(FacebookFriend::listFromValue(session->getFriendsArray(), "showPlayScreen"),
        DisplayedFriends::fromValue(session->getDisplayedFriends()).value_or(DisplayedFriends {}));
}

void Census::clearUp(bool home)
{
    auto& manager = screens();
    if (home)
        goHome();
    for (int i = 0; i < 8 && manager.getCurrentPopUp(); ++i)
        manager.removePopup();
    manager.removeLoadingScreen();
    _player.idle(300);
    _player.takeFindings();
}

Game& Census::game()
{
    if (!Game::instance())
        throw std::runtime_error("the game has not started");
    return *Game::instance();
}

ScreenManager& Census::screens()
{
    auto* screens = dynamic_cast<ScreenManager*>(game().screenManager().get());
    if (!screens)
        throw std::runtime_error("the game has no screen manager");
    return *screens;
}

namespace {

// How long a fresh showing's entrance may run (its sheet sliding up, its button coming a moment
// later, the result's outro) before the showing is judged as one that never stands.
constexpr double ENTRANCE_LIMIT_MS = 8000;

std::string firstLine(const std::string& text)
{
    auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// How long a tap is given to show something, and the moments of it that are looked at: the
// untouched showing's all through, a tap's once the finger has lifted and a pressed look is over.
constexpr double TAP_WINDOW_MS = 1600;
constexpr double TAP_LOOKS_MS[] = {320, 640, 960, 1280, 1600};
constexpr double PRESSED_LOOK_MS = 960;

// Sounds the silent sink started since it was last cleared, the button click every tap sounds left
// aside.
int soundsStarted()
{
    auto* sink = dynamic_cast<rt::media::NullAudioOutput*>(&rt::media::AudioOutput::current());
    if (!sink)
        return 0;
    static const double clickMs = [] {
        try {
            return SoundBundler::create(SoundBundler::SoundButtonClick)->length();
        } catch (const std::exception&) {
            return -1.0;
        }
    }();
    return int(std::count_if(sink->starts().begin(), sink->starts().end(),
        [](const rt::media::NullAudioOutput::Start& s) { return std::abs(s.lengthMs - clickMs) > 1; }));
}

void clearSounds()
{
    if (auto* sink = dynamic_cast<rt::media::NullAudioOutput*>(&rt::media::AudioOutput::current()))
        sink->clearStarts();
}

bool fieldFocused(ScriptedPlayer& player)
{
    auto stage = player.stage();
    if (!stage)
        return false;
    for (const auto& text : stage->stageTexts()) {
        if (text->visible() && text->hasFocus())
            return true;
    }
    auto field = std::dynamic_pointer_cast<rt::TextField>(stage->focus());
    return field && field->type() == "input";
}

// Where a tap's outcome is looked for: the page on top (the popup, else the screen) and the
// control a finger at that point reaches, on the stage.
rt::Rectangle judgedArea(Census& census, ScriptedPlayer& player, double x, double y)
{
    auto stage = player.stage();
    if (!stage)
        return {};
    const rt::Rectangle whole(0, 0, stage->stageWidth(), stage->stageHeight());
    std::shared_ptr<rt::DisplayObject> page = census.screens().getCurrentPopUp();
    if (!page || !page->stage()) {
        page = census.screens().getCurrentScreen();
        if (auto container = std::dynamic_pointer_cast<NavigationContainer>(page);
            container && container->currentScreen())
            page = container->currentScreen();
    }
    rt::Rectangle area = page && page->stage() ? page->getBounds(stage.get()).intersection(whole) : whole;
    std::shared_ptr<rt::DisplayObject> control = stage->hitTarget(x, y);
    for (auto up = control; up && up != stage; up = up->parent()) {
        if (takesTaps(*up)) {
            control = up;
            break;
        }
    }
    if (control && control != stage)
        area = area.unionWith(control->getBounds(stage.get()).intersection(whole));
    return area.isEmpty() ? whole : area;
}

// A finger on that point, as the player puts it down and lifts it: a native text box under it
// takes the focus, else the stage hears the touch.
void touch(ScriptedPlayer& player, double x, double y)
{
    auto stage = player.stage();
    for (const auto& text : stage->stageTexts()) {
        if (text->visible() && text->viewPort().contains(x, y)) {
            text->assignFocus();
            return;
        }
    }
    stage->touchBegin(x, y);
    player.loop().stepFrames(2);
    stage->touchEnd(x, y);
}

// The showing through one tap's stretch of loop time, from `tap` (a finger on it) or untouched.
CensusWindow watch(Census& census, ScriptedPlayer& player, DevServer& server, const ScriptedPlayer::Tappable* tap)
{
    CensusWindow window;
    window.topBefore = player.screenOnTop();
    const auto mark = server.logMark();
    const int handed = census.handedToPhone();
    const bool focused = fieldFocused(player);
    clearSounds();
    window.first = player.program().currentFrame();
    const double start = player.loop().elapsed();
    if (tap)
        touch(player, tap->x, tap->y);
    for (double at : TAP_LOOKS_MS) {
        player.runUntil([] { return false; }, std::max(0.0, start + at - player.loop().elapsed()));
        if (!tap || at >= PRESSED_LOOK_MS)
            window.later.push_back(player.program().currentFrame());
    }
    static_assert(TAP_LOOKS_MS[std::size(TAP_LOOKS_MS) - 1] == TAP_WINDOW_MS);
    window.topAfter = player.screenOnTop();
    window.handed = census.handedToPhone() - handed;
    window.sounds = soundsStarted();
    window.focusTaken = !focused && fieldFocused(player);
    for (const auto& r : server.log(mark))
        window.requests.push_back({r.service, r.method, r.path});
    return window;
}

bool holdsOn(const CensusDeclared& d, const std::string& device)
{
    return d.devices.empty() || std::find(d.devices.begin(), d.devices.end(), device) != d.devices.end();
}

// The layout checks on the frame as it stands, once the pictures asked for are in or failed.
std::vector<LayoutIssue> layoutIssues(ScriptedPlayer& player)
{
    auto stage = player.stage();
    auto frame = player.program().currentFrame();
    if (!stage || !frame)
        return {};
    LayoutCheckOptions options;
    options.picturesSettled = PictureManager::loadsInFlight() == 0;
    return checkLayout(*stage, *frame, shortName(player.screenOnTop()), options);
}

// The row's frame as it stands, "NN Class - state.png" in the run's rows folder (what a tap opened
// from the NN-th showing: "NN-k Class - opened by ...").
std::string writeRowSnapshot(ScriptedPlayer& player, const std::string& number, const CensusRow& row)
{
    auto frame = player.program().currentFrame();
    if (!frame)
        return {};
    std::string name = number + " " + row.className + " - " + row.state;
    // Within what a file system takes, whole characters kept.
    if (name.size() > 160) {
        std::size_t cut = 160;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == '\t' || c == '\n')
            c = '-';
    }
    const fs::path file = player.folder() / "rows" / (name + ".png");
    fs::create_directories(file.parent_path());
    Program::writePng(*frame, file.string());
    return file.string();
}

std::string numbered(std::size_t number)
{
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// A list of what still runs, as a finding says it.
std::string stillRunning(const std::vector<std::string>& running)
{
    std::string what;
    for (std::size_t i = 0; i < running.size() && i < 6; ++i)
        what += (i ? "; " : "") + running[i];
    if (running.size() > 6)
        what += "; and " + std::to_string(running.size() - 6) + " more";
    return "does not stand within " + std::to_string(int(ENTRANCE_LIMIT_MS)) + " ms: still running " + what;
}

// Runs the game until what it shows stands: its entrance over, its pictures in. Empty then, else
// what still runs at the limit.
std::vector<std::string> standStill(ScriptedPlayer& player)
{
    player.waitForPictures();
    auto running = awaitEntrance(
        *player.stage(), player.loop(), [&player] { player.runUntil([] { return false; }, 1); },
        [&player] { return player.program().currentFrame(); }, ENTRANCE_LIMIT_MS);
    player.waitForPictures();
    return running;
}

// The layout checks' findings on the frame as it stands that no decision of `declared` (on this
// phone) covers, counting in `used` what each decision covered.
std::vector<std::string> undecided(ScriptedPlayer& player, const std::vector<CensusDeclared>& declared,
    std::vector<int>& used, const std::string& device)
{
    std::vector<std::string> out;
    for (const auto& issue : layoutIssues(player)) {
        bool covered = false;
        for (std::size_t i = 0; i < declared.size(); ++i) {
            const auto& d = declared[i];
            if (d.rule == issue.rule && d.at.covers(issue.path) && holdsOn(d, device)) {
                ++used[i];
                covered = true;
            }
        }
        if (!covered)
            out.push_back(issue.toString());
    }
    return out;
}

// The decisions of a row: each names a rule of the layout checks, and each is written in the row.
void writeDecisions(const std::vector<CensusDeclared>& declared, CensusRow& row)
{
    for (const auto& d : declared) {
        const bool known
            = std::find(std::begin(LayoutRule::All), std::end(LayoutRule::All), d.rule) != std::end(LayoutRule::All);
        if (!known)
            row.findings.push_back(
                "a decision names no rule of the layout checks: \"" + d.rule + "\" at " + d.at.text());
        row.declared += (row.declared.empty() ? "" : "; ") + d.rule + " at " + d.at.text() + ": " + d.reason;
    }
}

void unusedDecisions(const std::vector<CensusDeclared>& declared, const std::vector<int>& used,
    const std::string& device, CensusRow& row)
{
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const auto& d = declared[i];
        if (!used[i] && holdsOn(d, device))
            row.findings.push_back("the decision on " + d.rule + " at " + d.at.text() + " covers no finding");
    }
}

// The classes some table shows on their own: a tap that opens one of them (other than a popup,
// whose words come from who opens it) is judged on those showings.
const std::set<std::string>& shownOnTheirOwn()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (const auto& [name, area] : censusAreas()) {
            for (const auto& showing : area.showings) {
                out.insert(showing.className);
                if (!showing.onTop.empty())
                    out.insert(showing.onTop);
            }
        }
        return out;
    }();
    return names;
}

bool isPopup(const std::string& className)
{
    for (std::string_view suffix : {"PopUp", "Popup"}) {
        if (className.size() >= suffix.size()
            && className.compare(className.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

} // namespace

ScriptedPlayer::Options censusPlayer(
    const CensusArea& area, DevServer& server, nlohmann::json& seeded, const std::string& device)
{
    ScriptedPlayer::Options options;
    if (area.player == CensusArea::Player::Returning) {
        options = returningPlayer(server, seeded, [&area, &server](const nlohmann::json& s) {
            if (area.seed)
                area.seed(server, s);
        });
    } else if (area.seed) {
        options.beforeStart = [&area, &server](const Settings&) { area.seed(server, nlohmann::json()); };
    }
    if (area.onPhone) {
        options.beforeStart = [&area, seed = std::move(options.beforeStart)](const Settings& settings) {
            area.onPhone(settings);
            if (seed)
                seed(settings);
        };
    }
    options.device = device;
    options.stepSnapshots = false;
    return options;
}

int runCensusArea(const CensusArea& area, const std::string& device, bool tapEach, const fs::path& table)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("census-" + area.name + "-" + device, server, censusPlayer(area, server, seeded, device));
    player.collectFindings(true);
    player.waitForSounds(true);
    std::vector<CensusRow> rows;
    int failed = 0;
    try {
        player.start();
        if (area.player == CensusArea::Player::Returning)
            player.waitForScreen("PvpListScreen", 90000);
        else
            player.waitForScreen("AuthWelcomeScreen", 90000);
        player.waitForPictures();
    } catch (const std::exception& e) {
        std::cerr << "census " << area.name << " on " << device << ": the game did not start: " << e.what() << "\n";
        return 1;
    }
    player.takeFindings();
    Census census(player, server, seeded);

    for (const auto& showing : area.showings) {
        const std::string onTop = showing.onTop.empty() ? showing.className : showing.onTop;
        CensusRow row {showing.className, showing.state, device, "", {}, ""};
        // What each decision covered in this run: one that covers nothing is out of date.
        std::vector<int> declaredUsed(showing.declared.size(), 0);
        std::vector<int> quietUsed(showing.quietTaps.size(), 0);
        std::map<std::string, int> errorsSeen;
        writeDecisions(showing.declared, row);
        // Told to the player too, whose own looks at a finding then take no extra time; the census
        // judges the showing's findings itself, by its decisions.
        for (const auto& d : showing.declared)
            player.expectLayoutFinding(onTop, d.at.path, d.rule, d.reason);
        for (const auto& o : showing.opened) {
            for (const auto& d : o.declared)
                player.expectLayoutFinding(o.onTop.empty() ? onTop : o.onTop, d.at.path, d.rule, d.reason);
        }
        // What the showing's taps opened, judged as rows of their own, and which decisions for
        // them met their tap.
        std::vector<CensusRow> openedRows;
        std::vector<int> openedMet(showing.opened.size(), 0);
        const std::string number = numbered(std::size_t(&showing - area.showings.data()) + 1);
        // The error boxes a fresh showing expected and that came up, counted per text.
        auto takeErrors = [&] {
            std::map<std::string, int> left;
            for (const auto& text : player.takeExpectedErrors())
                ++left[text];
            for (const auto& text : showing.expectedErrors)
                errorsSeen[text] += left[text] > 0 ? (--left[text], 0) : 1;
        };
        // A fresh showing, standing still with its pictures in: screens that slide in, or take no
        // tap for their first moments, have settled before their tappables are listed.
        // What an earlier showing expected and left unseen holds no more.
        player.takeExpectedErrors();
        bool expecting = false;
        // How long the first showing took to stand, once on top: each showing a tap is made from
        // is given as long, so that what moves for good (a carousel sliding on its own clock)
        // stands where it stood when the tappables were listed.
        double standsAfter = -1;
        auto showFresh = [&] {
            census.clearUp(area.player == CensusArea::Player::Returning);
            if (expecting)
                takeErrors();
            expecting = true;
            for (const auto& text : showing.expectedErrors)
                player.expectErrorPopup(text);
            showing.open(census);
            player.waitForScreen(onTop, 60000);
            std::vector<std::string> running;
            if (standsAfter < 0) {
                const double onTopAt = player.loop().elapsed();
                running = standStill(player);
                standsAfter = player.loop().elapsed() - onTopAt;
            } else {
                player.idle(standsAfter);
                player.waitForPictures();
            }
            player.takeFindings();
            return running;
        };
        // Listed as soon as the showing has settled, as each fresh showing a tap is made from is
        // looked at, so that what is listed is there again to be tapped.
        std::vector<ScriptedPlayer::Tappable> tappables;
        // The same showing left alone for as long as a tap's is watched: each tap counts only for
        // what it shows beyond it. One for all the showing's taps, each of which is made from a
        // fresh showing standing as this one did.
        CensusWindow untouched;
        try {
            if (auto running = showFresh(); !running.empty())
                row.findings.push_back(stillRunning(running));
            if (tapEach)
                tappables = player.tappablesOnTop();
            player.idle(0);
            player.takeFindings();
            for (auto& finding : undecided(player, showing.declared, declaredUsed, device))
                row.findings.push_back(std::move(finding));
            row.snapshot = writeRowSnapshot(player, number, row);
            if (tapEach && !tappables.empty()) {
                untouched = watch(census, player, server, nullptr);
                player.idle(0);
                player.takeFindings();
            }
        } catch (const std::exception& e) {
            row.findings.push_back("does not show: " + oneLine(firstLine(e.what())));
            row.snapshot = writeRowSnapshot(player, number, row);
            rows.push_back(row);
            ++failed;
            continue;
        }
        if (tapEach) {
            // The n-th of each path, as it is found again on the next showing.
            std::map<std::string, int> seen;
            for (const auto& target : tappables) {
                const int nth = seen[target.path]++;
                const std::string what = target.path + (target.label.empty() ? "" : " \"" + target.label + "\"");
                auto quiet
                    = std::find_if(showing.quietTaps.begin(), showing.quietTaps.end(), [&](const CensusQuietTap& q) {
                          return q.at.covers(target.path) || (!q.itself && q.at.covers(target.hitPath));
                      });
                if (quiet != showing.quietTaps.end())
                    ++quietUsed[std::size_t(quiet - showing.quietTaps.begin())];
                if (quiet != showing.quietTaps.end() && quiet->leaveOut)
                    continue;
                try {
                    // What moves on its own clock across showings (the home's carousel, whose
                    // slides go on sliding under every showing) may stand elsewhere on one
                    // showing: another is shown then.
                    std::optional<ScriptedPlayer::Tappable> again;
                    for (int attempt = 0; attempt < 3 && !again; ++attempt) {
                        showFresh();
                        int n = 0;
                        for (const auto& t : player.tappablesOnTop()) {
                            if (t.path == target.path && n++ == nth)
                                again = t;
                        }
                    }
                    if (!again) {
                        row.findings.push_back("tap " + what + ": not there on a fresh showing");
                        continue;
                    }
                    const rt::Rectangle judged = judgedArea(census, player, again->x, again->y);
                    const CensusWindow tapped = watch(census, player, server, &*again);
                    // What a person would notice besides: an error box, a key shown, an escape.
                    player.idle(0);
                    player.takeFindings();
                    const std::string outcome
                        = tapOutcome(untouched, tapped, judged, player.stage() ? player.stage()->stageWidth() : 0);
                    if (outcome.empty() && quiet == showing.quietTaps.end())
                        row.findings.push_back(
                            "tap " + what + ": nothing a player sees happens beyond what the showing does untouched");
                    // What it opened, once that stands, judged as a showing of its own.
                    const std::string after = shortName(tapped.topAfter);
                    const bool another = after != shortName(tapped.topBefore);
                    if (tapOpens(untouched, tapped, judged, player.stage() ? player.stage()->stageWidth() : 0).empty()
                        || (another && shownOnTheirOwn().count(after) && !isPopup(after)))
                        continue;
                    auto decided
                        = std::find_if(showing.opened.begin(), showing.opened.end(), [&](const CensusShowing& o) {
                              const CensusPath at {o.openedBy};
                              return at.covers(target.path) || at.covers(target.hitPath);
                          });
                    static const std::vector<CensusDeclared> none;
                    const auto& declared = decided != showing.opened.end() ? decided->declared : none;
                    CensusRow opened {another ? after : showing.className,
                        "opened by tap " + what + " from " + showing.state, device, "", {}, ""};
                    writeDecisions(declared, opened);
                    if (decided != showing.opened.end())
                        ++openedMet[std::size_t(decided - showing.opened.begin())];
                    if (auto running = standStill(player); !running.empty())
                        opened.findings.push_back(stillRunning(running));
                    player.idle(0);
                    player.takeFindings();
                    // What the showing's own decisions let pass holds under what the tap
                    // opened over it (the page under a popup) as well.
                    std::vector<CensusDeclared> both = declared;
                    both.insert(both.end(), showing.declared.begin(), showing.declared.end());
                    std::vector<int> used(both.size(), 0);
                    for (auto& finding : undecided(player, both, used, device))
                        opened.findings.push_back(std::move(finding));
                    used.resize(declared.size());
                    unusedDecisions(declared, used, device, opened);
                    opened.snapshot
                        = writeRowSnapshot(player, number + "-" + std::to_string(openedRows.size() + 1), opened);
                    openedRows.push_back(std::move(opened));
                } catch (const std::exception& e) {
                    row.findings.push_back("tap " + what + ": " + oneLine(firstLine(e.what())));
                }
            }
            for (std::size_t i = 0; i < showing.quietTaps.size(); ++i) {
                const auto& q = showing.quietTaps[i];
                row.declared += (row.declared.empty() ? "" : "; ")
                    + std::string(q.leaveOut ? "not tapped" : "quiet tap") + (q.itself ? " on " : " at ") + q.at.text()
                    + ": " + q.reason;
                if (!quietUsed[i]) {
                    std::string listed;
                    for (std::size_t t = 0; t < tappables.size() && t < 12; ++t)
                        listed += (t ? ", " : "") + tappables[t].path;
                    row.findings.push_back(
                        "the decision on the tap at " + q.at.text() + " covers no tappable (of " + listed + ")");
                }
            }
        }
        takeErrors();
        unusedDecisions(showing.declared, declaredUsed, device, row);
        for (std::size_t i = 0; i < showing.opened.size(); ++i) {
            if (tapEach && !openedMet[i])
                row.findings.push_back(
                    "the decisions for what the tap at " + showing.opened[i].openedBy + " opens met no such tap");
        }
        for (const auto& text : showing.expectedErrors) {
            if (tapEach && !errorsSeen[text])
                row.findings.push_back("the error box \"" + text + "\" that the showing expects never came up");
        }
        if (!row.findings.empty())
            ++failed;
        rows.push_back(row);
        for (auto& opened : openedRows) {
            if (!opened.findings.empty())
                ++failed;
            rows.push_back(std::move(opened));
        }
    }

    fs::create_directories(table.parent_path());
    std::ofstream out(table);
    for (const auto& row : rows) {
        std::string findings;
        for (const auto& f : row.findings)
            findings += (findings.empty() ? "" : " | ") + oneLine(f);
        out << row.className << '\t' << oneLine(row.state) << '\t' << row.device << '\t' << row.snapshot << '\t'
            << (!findings.empty()                                         ? findings
                       : row.declared.find("open: ") != std::string::npos ? "open"
                                                                          : "ok")
            << '\t' << oneLine(row.declared) << '\n';
        if (!row.findings.empty())
            std::cerr << row.className << " (" << row.state << ", " << row.device << "): " << findings << "\n";
    }
    for (const auto& [name, reason] : area.bases)
        out << name << "\tbase\t\t\tbase\t" << oneLine(reason) << '\n';
    return failed;
}

} // namespace brimble::testing
