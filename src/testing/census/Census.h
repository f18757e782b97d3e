#pragma once

// The screen census: every screen, popup and interstitial of the game shown on its own, in each
// state a player can meet, with the data the local servers give, on the stages of several phones.
// For each showing it runs the layout checks once the screen stands, and on the default phone it
// taps every tappable once (each from a fresh showing), checking that the tap does something a
// player can see and that nothing logs an error or escapes the loop. Each area of the game is a
// table of showings (Census*.cpp); each run writes its rows, and the coverage run joins them into
// screen-census.tsv and fails for a class of the screen folders built on Screen that no table shows
// or names as a base shown through a shown subclass (CensusClasses.h).
//
//   CENSUS_AREA(settings)
//   {
//       area.show("SettingsScreen", "shown", [](Census& c) { c.screens().showSettingsScreen(); });
//       area.base("GenericScreen", "SettingsScreen", "the frame of the settings pages");
//   }

#include "platform/native/halves/AirCapabilities.h"
#include "testing/journeys/ScriptedPlayer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brimble {
class Game;
class ScreenManager;
} // namespace brimble

namespace brimble::testing {

class Census;

// A written decision covers the object at its path and nothing else: the path runs from the showing's
// screen (or any part of it) down to that object, whose own part it ends with ("dropDown.clickArea"
// covers no "dropDown.clickArea.textfield" nor "myDropDown.clickArea"). A decision over a part's
// children names each child it covers; it then covers each of them and what they hold.
struct CensusPath {
    std::string path;
    std::vector<std::string> children {}; // empty: the object at `path` alone

    bool covers(const std::string& found) const;
    std::string text() const;
};

// A finding of the layout checks that a screen shows by the game's own design, with why.
struct CensusDeclared {
    CensusPath at;
    std::string rule; // one of LayoutRule's names
    std::string reason;
    std::vector<std::string> devices {}; // the phones whose stage shows it; empty: every phone
};

// A tap that shows nothing by design (its object is a passive backdrop, say), or that the census
// leaves out (it would end the session the next showings need), with why. The path is the tapped
// object's or the one of what a finger at its centre reaches.
struct CensusQuietTap {
    CensusPath at;
    std::string reason;
    bool leaveOut {false}; // true: not tapped at all
    bool itself {false}; // true: the tapped object's path only, not what a finger reaches
};

// Each decision holds for its own showing only, and one that covers nothing there fails the showing.
struct CensusShowing {
    std::string className; // bare class name, as the table of classes names it
    std::string state;
    // Shows it, from the game standing on whatever the last showing left.
    std::function<void(Census&)> open;
    // The class on top once it stands, when not `className` (a part shown inside its screen).
    std::string onTop;
    std::vector<CensusDeclared> declared;
    std::vector<CensusQuietTap> quietTaps;
    // Error boxes that may come up while it shows or is tapped (their text).
    std::vector<std::string> expectedErrors;
    // What a tap opens (a tab, a panel, a list, a popup) is judged as a row of its own, laid out and
    // checked as a showing is: the decisions for the row of the tap at `openedBy` (a tappable's path
    // as a quiet tap names it), written on it as on a showing.
    std::string openedBy;
    std::vector<CensusShowing> opened;

    CensusShowing& declare(std::string path, std::string rule, std::string reason);
    CensusShowing& declareUnder(
        std::string path, std::vector<std::string> children, std::string rule, std::string reason);
    // A finding not mended yet, with what a player sees: the row reads "open" rather than "ok" until
    // it is.
    CensusShowing& pending(std::string path, std::string rule, std::string why)
    {
        return declare(std::move(path), std::move(rule), "open: " + std::move(why));
    }
    CensusShowing& pendingUnder(std::string path, std::vector<std::string> children, std::string rule, std::string why)
    {
        return declareUnder(std::move(path), std::move(children), std::move(rule), "open: " + std::move(why));
    }
    // A tap that does nothing visible yet, not mended: the row reads "open".
    CensusShowing& pendingTap(std::string path, std::string why)
    {
        return quiet(std::move(path), "open: " + std::move(why));
    }
    CensusShowing& quiet(std::string path, std::string reason);
    CensusShowing& quietUnder(std::string path, std::vector<std::string> children, std::string reason);
    // The same for the tapped object's own path only (a screen's own surface), not for what a
    // finger at its centre reaches.
    CensusShowing& quietItself(std::string path, std::string reason);
    CensusShowing& leaveOut(std::string path, std::string reason);
    CensusShowing& leaveOutUnder(std::string path, std::vector<std::string> children, std::string reason);
    // The last declaration holds on those phones' stages only (a text that only the narrower
    // stage cuts, say).
    CensusShowing& onlyOn(std::vector<std::string> devices);
    CensusShowing& expectError(std::string text);
    // The decisions for what the tap at `tapPath` opens: `decide` writes them on its row.
    CensusShowing& afterTap(std::string tapPath, const std::function<void(CensusShowing&)>& decide);
    CensusShowing& standsAs(std::string className);
};

// One area's table.
struct CensusArea {
    std::string name;
    // How its player starts: a returning player on home (the default), or a fresh phone.
    enum class Player { Returning, Fresh } player {Player::Returning};
    // Run on the seeded servers before the game starts (today's spin, coins, a live event...).
    std::function<void(DevServer&, const nlohmann::json& seeded)> seed;
    // Run on the phone's folders once they are laid, before the game starts (a setting stored).
    std::function<void(const Settings&)> onPhone;
    std::vector<CensusShowing> showings;
    // Classes never shown on their own: a family's base, an interface; with why.
    std::map<std::string, std::string> bases;
    // Each of those and the subclass whose showings show it: the coverage run checks that a table
    // shows that subclass and that it is built on the base.
    std::map<std::string, std::string> shownThrough;

    CensusShowing& show(std::string className, std::string state, std::function<void(Census&)> open);
    void base(std::string className, std::string subclass, std::string reason)
    {
        bases[className] = "shown through " + subclass + ": " + std::move(reason);
        shownThrough[std::move(className)] = std::move(subclass);
    }
};

// Every area's table, by name.
std::map<std::string, CensusArea>& censusAreas();

struct CensusAreaRegistration {
    CensusAreaRegistration(const char* name, void (*fill)(CensusArea&));
};

#define CENSUS_AREA(name)                                                                                              \
    static void fillCensusArea_##name(::brimble::testing::CensusArea& area);                                           \
    static const ::brimble::testing::CensusAreaRegistration censusArea_##name {#name, &fillCensusArea_##name};         \
    static void fillCensusArea_##name([[maybe_unused]] ::brimble::testing::CensusArea& area)

// What a showing's `open` has at hand.
class Census {
public:
    Census(ScriptedPlayer& player, DevServer& server, nlohmann::json seeded);

    ScriptedPlayer& player() { return _player; }
    DevServer& server() { return _server; }
    // The seed's answer (the returning player's opponents' ids and names); null on a fresh phone.
    const nlohmann::json& seeded() const { return _seeded; }
    Game& game();
    ScreenManager& screens();
    // The home screen, with the history emptied, as the home button leaves it.
    void goHome();
    // Back to a plain state for the next showing: no popup, no loading cover, and (for a returning
    // player, `home`) home under it, so that a showing's back button has a place to go back to.
    void clearUp(bool home);
    // Web pages, mails, tweets and text messages the game handed to the phone's own apps since it
    // started: what a tap shows outside the game.
    int handedToPhone() const;

private:
    ScriptedPlayer& _player;
    DevServer& _server;
    nlohmann::json _seeded;
    std::shared_ptr<int> _pagesOpened {std::make_shared<int>(0)};
    std::shared_ptr<native::TestRecorder<native::AirCapabilities::Tweet>> _tweets;
    std::shared_ptr<native::TestRecorder<std::string>> _messages;
};

// One line of the census table.
struct CensusRow {
    std::string className;
    std::string state;
    std::string device;
    std::string snapshot;
    std::vector<std::string> findings; // empty: ok
    std::string declared; // the written decisions that let findings pass, "; " between
};

// How the area's player starts on that device: seeded as the area says, one picture per showing
// rather than per step. `seeded` receives the seed's answer.
ScriptedPlayer::Options censusPlayer(
    const CensusArea& area, DevServer& server, nlohmann::json& seeded, const std::string& device);

// Shows every showing of the area on the device's stage (tapping on the default phone only) and
// writes its rows to `table`; the number of rows with findings.
int runCensusArea(const CensusArea& area, const std::string& device, bool tapEach, const std::filesystem::path& table);

} // namespace brimble::testing
