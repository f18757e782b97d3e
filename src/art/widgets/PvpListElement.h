#pragma once

#include "art/Symbol.h"

#include "runtime/text/TextFormat.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class TextField;
}

namespace brimble {

class PlayQuizButton;

// The row of the game lists. The screen stores a state name in `currentState` and calls
// updateState; the row moves its own playhead, its action button and its status clip to that
// state's labels. Frames 2 to 4 announce themselves so the screens can fill their texts.
class PvpListElement : public SymbolClip {
public:
    static constexpr const char* PLAY_STATE = "playState";
    static constexpr const char* CHALLENGE_STATE = "challengeState";
    static constexpr const char* NUDGE_STATE = "nudgeState";
    static constexpr const char* WAITING_STATE = "waitingState";
    static constexpr const char* DELETE_STATE = "gameOverState";
    static constexpr const char* GAME_OVER_STATE = "gameOverState";
    static constexpr const char* FB_CHALLENGE_STATE = "fbChallengeState";
    static constexpr const char* BEST_MATCHES_STATE = "bestMatchesState";

    static std::shared_ptr<PvpListElement> create() { return std::shared_ptr<PvpListElement>(new PvpListElement()); }
    const rt::ClassInfo& classInfo() const override;

    void updateState();
    void makeDeleteAppear();
    // Whether the first frame's script is still to come, as it comes on the next frame for a row
    // just built: it puts the name and score fields back as drawn and hides the bottom band.
    bool firstFramePending() const { return !_scriptRun; }
    // Returns the state shown again (null when none was set).
    std::optional<std::string> makeDeleteDisappear();

    std::shared_ptr<PlayQuizButton> action;
    std::shared_ptr<rt::MovieClip> bestMatchIcon;
    std::shared_ptr<rt::MovieClip> bottomBg;
    std::shared_ptr<rt::MovieClip> chatIndicator;
    std::shared_ptr<rt::MovieClip> flavorStatus;
    std::shared_ptr<rt::TextField> friendsName;
    std::shared_ptr<rt::MovieClip> friendsPicture;
    std::shared_ptr<rt::TextField> friendsScore;
    std::shared_ptr<rt::TextField> lowerTextfield;
    std::shared_ptr<rt::MovieClip> messageIndicator;
    std::shared_ptr<rt::MovieClip> middleBg;
    std::shared_ptr<rt::MovieClip> status;
    std::shared_ptr<rt::TextField> upperTextfield;
    std::shared_ptr<rt::TextField> userName;
    std::shared_ptr<rt::TextField> userScore;
    std::shared_ptr<rt::MovieClip> vip;
    std::shared_ptr<rt::TextField> waitingTextfield;

    std::optional<std::string> friendsNameString;
    rt::Value oppDetail;
    std::optional<std::string> opponentId;
    rt::Value friend_ {rt::Value::null()};
    bool shouldNudge {false};
    bool shouldDelete {false};
    std::optional<std::string> currentState;

protected:
    PvpListElement();
    void symbolConstructed() override;

private:
    // A name or score field as the art draws it.
    struct DrawnField {
        std::shared_ptr<rt::TextField> field;
        double y;
        double height;
        rt::TextFormat format;
    };
    // The first frame and the challenge frame each bring their own name and score fields: entering
    // either puts them back as drawn, so the screens fit their texts to the art's boxes each time,
    // not to the box the last fitting left (centring a fitted field again moves it down).
    void restoreDrawnFields();

    std::vector<DrawnField> _drawnFields;
    // A frame script has run: every frame has one, so none is left pending.
    bool _scriptRun {false};
};

} // namespace brimble
