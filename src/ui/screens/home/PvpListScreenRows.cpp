/*
 * Fills the home screen's list with one row for each game and answers the gestures made on those
 * rows. fillPvPList walks the games in order and hands each to showGame, on a row already in the
 * list or on one that createNewPvpElement takes from the pool. showGame works out the row's state
 * once and leaves it in the row's flags, which the tap handler reads later without asking the game
 * again. Listeners are filed under the row's own subscriptions, so a reused row has to be cleared
 * before showGame runs on it. The one row in delete mode is remembered in _swipedElement, which a
 * refill forgets.
 */
#include "ui/screens/home/PvpListScreen.h"

#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TransformGestureEvent.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/screens/home/PvpListScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

// The home screen's list of games: its rows and what a tap, a swipe or a nudge on one does.
namespace brimble {

using namespace pvplist;

namespace {

// Joins all that decides how a picture looks and answers: a kept picture may serve another game
// only when the keys agree. The line breaks keep the ids "ab" and "c" apart from "a" and "bc". The
// chat setting is part of it because showGame turns the mouse off on a picture shown without chat
// and doesn't turn it on again.
std::string pictureKey(const PvPStatus& status, bool chat)
{
    return status.getOpponentBrimId().value_or("") + '\n' + status.getOpponentFacebookId().value_or("") + '\n'
        + (status.getIsOpponentVip() ? "vip" : "grey") + (chat ? "\nchat" : "");
}

// Gives the translation key of a state's button. A missing state or one without a button text,
// such as waiting, gives an empty key, which onDelete takes as "leave the label as it is".
std::string actionLabel(const std::optional<std::string>& state)
{
    if (!state)
        return {};
    if (*state == PvpListElement::PLAY_STATE)
        return "PLAY_BTN";
    if (*state == PvpListElement::NUDGE_STATE)
        return "NUDGE_BTN";
    if (*state == PvpListElement::CHALLENGE_STATE)
        return "ACCEPT_BTN";
    if (*state == PvpListElement::GAME_OVER_STATE)
        return "GAME_OVER_BTN";
    return {};
}

} // namespace

std::shared_ptr<PvpListElement> PvpListScreen::popListElement()
{
    return _rows.take();
}

void PvpListScreen::pushListElement(const std::shared_ptr<PvpListElement>& element)
{
    _rows.give(element);
}

// Files a listener under the row's subscriptions, even for a tap, where the event is heard on the
// button and not on the row. Both kinds therefore end together when the row's subscriptions do. A
// row without a button simply gets no tap listener.
void PvpListScreen::listenRow(
    const std::shared_ptr<PvpListElement>& row, std::string_view type, void (PvpListScreen::*handler)(rt::Event&))
{
    std::shared_ptr<rt::EventDispatcher> target = row;
    if (type == "click")
        target = row->action;
    if (!target)
        return;
    _rows.subscriptions(row).listen(target, type, [this, handler](rt::Event& event) { (this->*handler)(event); });
}

// Gives null when the pool has no row to give. A null status still takes a row, which comes back
// without a game shown in it.
std::shared_ptr<PvpListElement> PvpListScreen::createNewPvpElement(
    const std::shared_ptr<PvPStatus>& pvpStatus, bool isLast)
{
    auto row = popListElement();
    if (row && pvpStatus)
        showGame(row, pvpStatus, isLast);
    return row;
}

// Expects a row without listeners left from an earlier game, since it adds its own and removes
// none. A picture passed in is used as it stands; without one a new one is made.
void PvpListScreen::showGame(const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<PvPStatus>& pvpStatus,
    bool isLast, std::shared_ptr<rt::MovieClip> picture)
{
    const std::string name = pvpStatus->getOpponentName();
    FontManager::setFormatedText(row->friendsName, name);
    // The name ends where the scores begin: a longer one is cut with "...".
    UIUtils::truncate(row->friendsName);
    // The full name is kept because the field itself may now hold the cut one; onNewChallengeAdded
    // starts again from this.
    row->friendsNameString = name;
    if (row->friendsScore)
        row->friendsScore->setText(std::to_string(pvpStatus->getOpponentScoreWithoutSpoiler()));
    if (row->userScore)
        row->userScore->setText(std::to_string(pvpStatus->getUserScoreWithoutSpoiler()));
    translate(row->userName, "ME");
    translate(row->waitingTextfield, "WAITING_LABEL");
    if (!picture && row->friendsPicture)
        picture = ProfilePicture::replace(row->friendsPicture, pvpStatus->getOpponentBrimId().value_or(""),
            pvpStatus->getOpponentFacebookId().value_or(""), pvpStatus->getIsOpponentVip() ? "vip" : "grey");
    if (row->vip)
        row->vip->setVisible(false);
    row->opponentId = pvpStatus->getOpponentId();
    const bool deleted = pvpStatus->isOpponentDeleter();
    // A game the opponent deleted has a button that deletes already, so it takes no swipe into
    // delete mode.
    if (!deleted)
        listenRow(row, rt::TransformGestureEvent::GESTURE_SWIPE, &PvpListScreen::onDelete);
    // A reused row still has the flags of its last game, and the branches below only ever raise
    // them.
    row->shouldNudge = false;
    row->shouldDelete = false;
    auto label = row->action ? row->action->textfield : nullptr;
    auto setLabel = [&label](std::string_view key) {
        if (label)
            TranslationManager::setText(label, key, rt::Value::null(), true, false);
    };
    // The order matters: a deleted game is over whoever's turn it is, and a first challenge is
    // also the user's turn, so it has to be asked about before the plain turn. Nudging is left for
    // games that wait on the opponent.
    if (deleted) {
        row->currentState = PvpListElement::GAME_OVER_STATE;
        row->shouldDelete = true;
        setLabel("GAME_OVER_BTN");
    } else if (pvpStatus->getIsUserTurn() && pvpStatus->isFirstChallenge()) {
        row->currentState = PvpListElement::CHALLENGE_STATE;
        setLabel("ACCEPT_BTN");
        listenRow(row, "NEW_CHALLENGE_ADDED", &PvpListScreen::onNewChallengeAdded);
    } else if (pvpStatus->getIsUserTurn()) {
        row->currentState = PvpListElement::PLAY_STATE;
        setLabel("PLAY_BTN");
    } else if (pvpStatus->canNudge()) {
        row->currentState = PvpListElement::NUDGE_STATE;
        row->shouldNudge = true;
        setLabel("NUDGE_BTN");
    } else {
        row->currentState = PvpListElement::WAITING_STATE;
    }
    if (row->status)
        row->status->gotoAndStop(pvpStatus->getIsOpponentOnline() ? "online" : "offline");
    if (row->flavorStatus)
        row->flavorStatus->setVisible(false);
    if (row->action) {
        // Makes the button itself the target of a tap. Were the label the target, its parent would
        // be the button, and onActionClicked would find no row.
        row->action->setMouseChildren(false);
        listenRow(row, "click", &PvpListScreen::onActionClicked);
    }
    if (picture) {
        if (isChatEnabled) {
            Subscriptions& heard = _rows.subscriptions(row);
            heard.listen(picture, "click", [this](rt::Event& event) { onChatClicked(event); });
            // A picture leaving the stage sheds its listeners; one kept for the next game sheds
            // them with the row's own.
            const rt::EventDispatcher* target = picture.get();
            // The bare pointer only tells which target to drop. Holding the shared pointer here
            // would let the picture's own listener keep the picture alive.
            heard.listen(picture, rt::Event::REMOVED_FROM_STAGE, [&heard, target] {
                heard.stopListening(target, "click");
                heard.stopListening(target, rt::Event::REMOVED_FROM_STAGE);
            });
            picture->setMouseChildren(false);
            const int unread = pvpStatus->getUnreadMessageCount();
            if (row->chatIndicator)
                row->chatIndicator->setVisible(false);
            // The two marks exclude each other: unread messages show the count, and without any
            // the other mark tells whether the two have chatted before.
            if (unread < 1) {
                if (row->messageIndicator)
                    row->messageIndicator->setVisible(false);
                if (row->chatIndicator)
                    row->chatIndicator->setVisible(pvpStatus->hasAlreadyChatAgainstOpponent());
            } else if (row->messageIndicator) {
                row->messageIndicator->setVisible(true);
                // 99 is written as "99", while 100 and above become "+99".
                requirePart<rt::TextField>(row->messageIndicator, "messageAmount")
                    ->setText(unread >= 100 ? "+99" : std::to_string(unread));
            }
            for (const auto& mark : {row->chatIndicator, row->messageIndicator}) {
                if (mark) {
                    // The marks take no mouse events, so a tap on one isn't caught by it instead
                    // of the picture.
                    mark->setMouseChildren(false);
                    mark->setMouseEnabled(false);
                }
            }
        } else {
            picture->setMouseEnabled(false);
            picture->setFilters({});
            if (row->chatIndicator)
                row->chatIndicator->setVisible(false);
            if (row->messageIndicator)
                row->messageIndicator->setVisible(false);
        }
    }
    // Stored with the key that fillPvPList builds again at the next refill to decide whether the
    // picture can stay.
    if (picture)
        _rows.keepPicture(row, picture, pictureKey(*pvpStatus, isChatEnabled));
    // A row that last showed a waiting game comes with its button hidden. It is shown before
    // updateState, which must run last because it hides the button again for a waiting game.
    if (row->action)
        row->action->setVisible(true);
    row->updateState();
    row->setCacheAsBitmap(true);
    if (isLast) {
        row->bottomBg->setVisible(true);
        if (row->middleBg)
            row->middleBg->setVisible(false);
    }
}

std::shared_ptr<rt::Sprite> PvpListScreen::createPvPList()
{
    auto list = rt::Sprite::create();
    fillPvPList(*list);
    return list;
}

void PvpListScreen::fillPvPList(rt::Sprite& list)
{
    // The rows already in the list show the new games in order: building a row and putting it on
    // the stage costs far more than showing another game in it, and a relayout comes with every
    // change of the games while the player looks at the list.
    std::vector<std::shared_ptr<PvpListElement>> kept;
    // Leaves _pvpCells empty, so that it can be built again in the order of the games.
    kept.swap(_pvpCells);
    // The row in delete mode shows another game from now on.
    _swipedElement.reset();
    std::size_t next = 0;
    const auto* entries = pvpStatusArray();
    double y = 0;
    if (entries) {
        for (const auto& entry : *entries) {
            std::shared_ptr<PvpListElement> row;
            if (entry && next < kept.size()) {
                row = kept[next++];
                // The clearing is an argument of the call and so runs first: the old listeners are
                // gone before showGame adds the new ones.
                showGame(row, entry, false, _rows.clear(row, pictureKey(*entry, isChatEnabled)));
            } else {
                row = createNewPvpElement(entry, false);
            }
            if (!row)
                continue;
            list.addChild(row);
            row->setY(y);
            // Rows are spaced by their middle background where there is one: with a height of 100
            // they start at 0, 100 and 200.
            y += row->middleBg ? row->middleBg->height() : row->height();
            _pvpCells.push_back(row);
        }
    }
    // With three rows kept and two games, next stops at 2 and the third row goes back to the pool.
    for (; next < kept.size(); ++next) {
        UIUtils::removeFromParent(kept[next]);
        pushListElement(kept[next]);
    }
}

// Turns the rows of the nudged opponents to waiting in place, ahead of the layout it asks for.
// That layout is asked for even when no row matches.
void PvpListScreen::refreshPvpListAfterNudge(const std::vector<std::string>& opponentIds)
{
    for (const auto& row : _pvpCells) {
        if (row->opponentId
            && std::find(opponentIds.begin(), opponentIds.end(), *row->opponentId) != opponentIds.end()) {
            row->currentState = PvpListElement::WAITING_STATE;
            row->updateState();
        }
    }
    _needsUpdateLayout = true;
}

void PvpListScreen::onActionClicked(rt::Event& event)
{
    playClickSound();
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto row = target ? std::dynamic_pointer_cast<PvpListElement>(target->parent()) : nullptr;
    if (!row || !row->opponentId)
        return;
    const std::string opponentId = *row->opponentId;
    // Asked before shouldNudge, because a row that offers a nudge can be swiped into delete mode,
    // and then the tap has to delete.
    if (row->shouldDelete) {
        if (PvPController* pvp = PvPController::instance())
            pvp->showDeleteConfirmationPopup(opponentId);
    } else if (row->shouldNudge) {
        if (ChatController* chat = ChatController::instance())
            chat->nudgeUser(opponentId);
    } else {
        const double height = row->middleBg ? row->middleBg->height() : row->height();
        // The position counts from 1. With rows 100 high the first, at y 0, gives ceil(0.1) = 1
        // and the second ceil(1.1) = 2; without the added 10 the first would give 0. A row without
        // height is logged as 0.
        if (IGame* game = IGame::instance())
            game->logEvent("Started/Resumed a game from the main screen",
                rt::Value::object({{"position", height > 0 ? std::ceil((row->y() + 10) / height) : 0.0}}));
        if (QuizController* quiz = QuizController::instance())
            quiz->playChallengeWithBrimbleId(opponentId);
    }
}

void PvpListScreen::onChatClicked(rt::Event& event)
{
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto row = target ? std::dynamic_pointer_cast<PvpListElement>(target->parent()) : nullptr;
    if (!row || !row->opponentId)
        return;
    // Keeps the place in the list while the profile is open, where a button tap goes back to the
    // default position.
    _savedScrollPosition = _scrollController->scrollPosition().y;
    playClickSound();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showProfileFromId(*row->opponentId);
}

void PvpListScreen::onNewChallengeAdded(rt::Event& event)
{
    // The listener sits on the row, so currentTarget is the row even if the event came up from a
    // child.
    auto* row = dynamic_cast<PvpListElement*>(event.currentTarget());
    if (!row)
        return;
    translate(row->friendsScore, "NEW_CHALLENGE");
    FontManager::setFormatedText(row->friendsName, row->friendsNameString.value_or(""));
    UIUtils::truncate(row->friendsName);
}

// Keeps at most one row in delete mode. A swipe first ends the mode on the row that has it, then
// starts it on the swiped row unless that is the row just ended. So A, B, B gives A deleting, then
// B deleting, then neither. A swipe without a sideways offset can end the mode but not start it.
void PvpListScreen::onDelete(rt::Event& event)
{
    auto* current = dynamic_cast<PvpListElement*>(event.currentTarget());
    if (!current)
        return;
    auto swiped = std::static_pointer_cast<PvpListElement>(current->shared_from_this());
    auto* gesture = dynamic_cast<rt::TransformGestureEvent*>(&event);
    std::shared_ptr<PvpListElement> left;
    if (auto previous = _swipedElement.lock()) {
        std::optional<std::string> state = previous->makeDeleteDisappear();
        if (previous->action && previous->action->textfield) {
            previous->action->textfield->setVisible(true);
            // The state given back by the row chooses the text its button had before "DELETE_BTN"
            // was put over it.
            if (std::string key = actionLabel(state); !key.empty())
                translate(previous->action->textfield, key);
        }
        left = previous;
        _swipedElement.reset();
    }
    if (swiped != left && gesture && gesture->offsetX != 0) {
        swiped->makeDeleteAppear();
        _swipedElement = swiped;
        if (swiped->action)
            translate(swiped->action->textfield, "DELETE_BTN");
    }
}

} // namespace brimble
