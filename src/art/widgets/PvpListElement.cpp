/*
 * Turns a state name into the looks of a game-list row through one table, so a new state needs an
 * entry there and matching labels in the art. updateState reads currentState and moves the row,
 * the action button and the status clip; the delete pair shows a delete look over that state and
 * then applies the state again. Frame scripts restore the name and score fields or announce the
 * frame by an event, and each records that a script has run.
 */
#include "PvpListElement.h"

#include "PlayQuizButton.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/TextField.h"

#include <array>

namespace brimble {

namespace {

struct StateLooks {
    const char* state;
    int rowFrame; // 0: the row's playhead stays
    const char* action; // null: the action button is hidden
    const char* flavor;
};

// The first entry whose name matches is used. DELETE_STATE needs no entry of its own, as it holds
// the same string as GAME_OVER_STATE.
constexpr std::array<StateLooks, 7> Looks {{
    {PvpListElement::PLAY_STATE, 0, "PlayNormal", "Play"},
    {PvpListElement::CHALLENGE_STATE, 2, "ChallengeNormal", "NewChallenge"},
    {PvpListElement::NUDGE_STATE, 0, "NudgeNormal", "Nudge"},
    {PvpListElement::WAITING_STATE, 0, nullptr, "Waiting"},
    {PvpListElement::GAME_OVER_STATE, 0, "GameOverNormal", "Waiting"},
    {PvpListElement::FB_CHALLENGE_STATE, 3, "FBChallengeNormal", "Nudge"},
    {PvpListElement::BEST_MATCHES_STATE, 4, "BestNormal", "seeMore"},
}};

} // namespace

RT_DISPLAY_CLASS_INFO(PvpListElement, "brimble::PvpListElement")

PvpListElement::PvpListElement()
{
    bindChild("action", action);
    bindChild("bestMatchIcon", bestMatchIcon);
    bindChild("bottomBg", bottomBg);
    bindChild("chatIndicator", chatIndicator);
    bindChild("flavorStatus", flavorStatus);
    bindChild("friendsName", friendsName);
    bindChild("friendsPicture", friendsPicture);
    bindChild("friendsScore", friendsScore);
    bindChild("lowerTextfield", lowerTextfield);
    bindChild("messageIndicator", messageIndicator);
    bindChild("middleBg", middleBg);
    bindChild("status", status);
    bindChild("upperTextfield", upperTextfield);
    bindChild("userName", userName);
    bindChild("userScore", userScore);
    bindChild("vip", vip);
    bindChild("waitingTextfield", waitingTextfield);
}

void PvpListElement::symbolConstructed()
{
    requireChild(action != nullptr, "action");
    requireChild(flavorStatus != nullptr, "flavorStatus");
    requireChild(bottomBg != nullptr, "bottomBg");
    // The y, height and format are recorded here, before a screen can fit the fields. Both are
    // optional: a symbol without one just has nothing to restore.
    for (const auto& field : {friendsName, friendsScore}) {
        if (field)
            _drawnFields.push_back({field, field->y(), field->height(), field->defaultTextFormat()});
    }
    // The keys count from 0 while rowFrame and gotoAndStop count from 1, so key 1 is the script of
    // frame 2, the challenge frame.
    addFrameScript({
        {0,
            [this] {
                _scriptRun = true;
                restoreDrawnFields();
                bottomBg->setVisible(false);
                stop();
            }},
        {1,
            [this] {
                _scriptRun = true;
                restoreDrawnFields();
                dispatchEvent("NEW_CHALLENGE_ADDED");
            }},
        {2,
            [this] {
                _scriptRun = true;
                dispatchEvent("NEW_FB_OPPONENT_ADDED");
            }},
        {3,
            [this] {
                _scriptRun = true;
                dispatchEvent("NEW_BEST_MATCH_ADDED");
            }},
    });
}

void PvpListElement::restoreDrawnFields()
{
    for (const auto& drawn : _drawnFields) {
        // The default format covers text set later, and setTextFormat the text already in the
        // field; both are needed to undo a fitting.
        drawn.field->setDefaultTextFormat(drawn.format);
        drawn.field->setTextFormat(drawn.format);
        drawn.field->setY(drawn.y);
        drawn.field->setHeight(drawn.height);
    }
}

void PvpListElement::updateState()
{
    for (auto& looks : Looks) {
        if (!currentState || *currentState != looks.state)
            continue;
        // With 0 the row stays on its present frame, so a row on frame 2 that changes to the play
        // state remains on frame 2.
        if (looks.rowFrame)
            gotoAndStop(looks.rowFrame);
        // A pooled row may come back from the waiting state: every other state shows its action.
        if (looks.action) {
            action->setVisible(true);
            action->gotoAndStop(looks.action);
        } else
            action->setVisible(false);
        flavorStatus->gotoAndStop(looks.flavor);
        return;
    }
    // Reached for an unset state too; the button and the status clip keep their last looks.
    trace("unrecognized state");
}

void PvpListElement::makeDeleteAppear()
{
    shouldDelete = true;
    // A waiting row has its button hidden, so it must be shown before the animation plays. While
    // "DeletePlay" is playing, the button ignores the pointer.
    action->setVisible(true);
    action->gotoAndPlay("DeletePlay");
}

std::optional<std::string> PvpListElement::makeDeleteDisappear()
{
    shouldDelete = false;
    // This replaces the delete look with the state's own and hides the button again for a waiting
    // row.
    updateState();
    return currentState;
}

} // namespace brimble
