#include "ui/screens/home/GameRows.h"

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
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TransformGestureEvent.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"
#include "ui/screens/home/PvpListScreenArt.h"

#include <algorithm>
#include <cmath>

namespace brimble {

using namespace pvplist;

namespace {

std::string pictureKey(const PvPStatus& status, bool chat)
{
    return status.getOpponentBrimId().value_or("") + '\n' + status.getOpponentFacebookId().value_or("") + '\n'
        + (status.getIsOpponentVip() ? "vip" : "grey") + (chat ? "\nchat" : "");
}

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

GameRows::GameRows(std::function<void(bool keepPlace)> leaving)
    : _leaving(std::move(leaving))
{
}

void GameRows::listenRow(
    const std::shared_ptr<PvpListElement>& row, std::string_view type, void (GameRows::*handler)(rt::Event&))
{
    std::shared_ptr<rt::EventDispatcher> target = row;
    if (type == "click")
        target = row->action;
    if (!target)
        return;
    _pool.subscriptions(row).listen(target, type, [this, handler](rt::Event& event) { (this->*handler)(event); });
}

std::shared_ptr<PvpListElement> GameRows::show(const std::shared_ptr<PvPStatus>& game)
{
    auto row = _pool.take();
    if (row && game)
        showGame(row, game);
    return row;
}

void GameRows::showGame(const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<PvPStatus>& pvpStatus,
    std::shared_ptr<rt::MovieClip> picture)
{
    const std::string name = pvpStatus->getOpponentName();
    FontManager::setFormatedText(row->friendsName, name);
    // The name ends where the scores begin: a longer one is cut with "...".
    UIUtils::truncate(row->friendsName);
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
    if (!deleted)
        listenRow(row, rt::TransformGestureEvent::GESTURE_SWIPE, &GameRows::onDelete);
    row->shouldNudge = false;
    row->shouldDelete = false;
    auto label = row->action ? row->action->textfield : nullptr;
    auto setLabel = [&label](std::string_view key) {
        if (label)
            TranslationManager::setText(label, key, rt::Value::null(), true, false);
    };
    if (deleted) {
        row->currentState = PvpListElement::GAME_OVER_STATE;
        row->shouldDelete = true;
        setLabel("GAME_OVER_BTN");
    } else if (pvpStatus->getIsUserTurn() && pvpStatus->isFirstChallenge()) {
        row->currentState = PvpListElement::CHALLENGE_STATE;
        setLabel("ACCEPT_BTN");
        listenRow(row, "NEW_CHALLENGE_ADDED", &GameRows::onNewChallengeAdded);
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
        row->action->setMouseChildren(false);
        listenRow(row, "click", &GameRows::onActionClicked);
    }
    if (picture) {
        if (_chatEnabled) {
            Subscriptions& heard = _pool.subscriptions(row);
            heard.listen(picture, "click", [this](rt::Event& event) { onChatClicked(event); });
            // A picture leaving the stage sheds its listeners; one kept for the next game sheds
            // them with the row's own.
            const rt::EventDispatcher* target = picture.get();
            heard.listen(picture, rt::Event::REMOVED_FROM_STAGE, [&heard, target] {
                heard.stopListening(target, "click");
                heard.stopListening(target, rt::Event::REMOVED_FROM_STAGE);
            });
            picture->setMouseChildren(false);
            const int unread = pvpStatus->getUnreadMessageCount();
            if (row->chatIndicator)
                row->chatIndicator->setVisible(false);
            if (unread < 1) {
                if (row->messageIndicator)
                    row->messageIndicator->setVisible(false);
                if (row->chatIndicator)
                    row->chatIndicator->setVisible(pvpStatus->hasAlreadyChatAgainstOpponent());
            } else if (row->messageIndicator) {
                row->messageIndicator->setVisible(true);
                Screen::requirePart<rt::TextField>(row->messageIndicator, "messageAmount")
                    ->setText(unread >= 100 ? "+99" : std::to_string(unread));
            }
            for (const auto& mark : {row->chatIndicator, row->messageIndicator}) {
                if (mark) {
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
    if (picture)
        _pool.keepPicture(row, picture, pictureKey(*pvpStatus, _chatEnabled));
    if (row->action)
        row->action->setVisible(true);
    row->updateState();
    row->setCacheAsBitmap(true);
}

void GameRows::fill(rt::Sprite& list, const std::vector<std::shared_ptr<PvPStatus>>* games)
{
    // The rows already in the list show the new games in order: building a row and putting it on
    // the stage costs far more than showing another game in it, and a relayout comes with every
    // change of the games while the player looks at the list.
    std::vector<std::shared_ptr<PvpListElement>> kept;
    kept.swap(_listed);
    // The row in delete mode shows another game from now on.
    _swiped.reset();
    std::size_t next = 0;
    double y = 0;
    if (games) {
        for (const auto& entry : *games) {
            std::shared_ptr<PvpListElement> row;
            if (entry && next < kept.size()) {
                row = kept[next++];
                showGame(row, entry, _pool.clear(row, pictureKey(*entry, _chatEnabled)));
            } else {
                row = show(entry);
            }
            if (!row)
                continue;
            list.addChild(row);
            row->setY(y);
            y += row->middleBg ? row->middleBg->height() : row->height();
            _listed.push_back(row);
        }
    }
    for (; next < kept.size(); ++next) {
        UIUtils::removeFromParent(kept[next]);
        _pool.give(kept[next]);
    }
}

void GameRows::returnAll()
{
    for (const auto& row : _listed) {
        UIUtils::removeFromParent(row);
        _pool.give(row);
    }
    _listed.clear();
}

void GameRows::markNudged(const std::vector<std::string>& opponentIds)
{
    for (const auto& row : _listed) {
        if (row->opponentId
            && std::find(opponentIds.begin(), opponentIds.end(), *row->opponentId) != opponentIds.end()) {
            row->currentState = PvpListElement::WAITING_STATE;
            row->updateState();
        }
    }
}

void GameRows::hideCrossing(const rt::DisplayObject* stage, double stageHeight)
{
    for (const auto& row : _listed) {
        const rt::Rectangle bounds = row->getBounds(stage);
        row->setVisible(bounds.y >= 0 && bounds.y + bounds.height <= stageHeight);
    }
}

void GameRows::onActionClicked(rt::Event& event)
{
    playClickSound();
    _leaving(false);
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto row = target ? std::dynamic_pointer_cast<PvpListElement>(target->parent()) : nullptr;
    if (!row || !row->opponentId)
        return;
    const std::string opponentId = *row->opponentId;
    if (row->shouldDelete) {
        if (PvPController* pvp = PvPController::instance())
            pvp->showDeleteConfirmationPopup(opponentId);
    } else if (row->shouldNudge) {
        if (ChatController* chat = ChatController::instance())
            chat->nudgeUser(opponentId);
    } else {
        const double height = row->middleBg ? row->middleBg->height() : row->height();
        if (IGame* game = IGame::instance())
            game->logEvent("Started/Resumed a game from the main screen",
                rt::Value::object({{"position", height > 0 ? std::ceil((row->y() + 10) / height) : 0.0}}));
        if (QuizController* quiz = QuizController::instance())
            quiz->playChallengeWithBrimbleId(opponentId);
    }
}

void GameRows::onChatClicked(rt::Event& event)
{
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto row = target ? std::dynamic_pointer_cast<PvpListElement>(target->parent()) : nullptr;
    if (!row || !row->opponentId)
        return;
    _leaving(true);
    playClickSound();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showProfileFromId(*row->opponentId);
}

void GameRows::onNewChallengeAdded(rt::Event& event)
{
    auto* row = dynamic_cast<PvpListElement*>(event.currentTarget());
    if (!row)
        return;
    translate(row->friendsScore, "NEW_CHALLENGE");
    FontManager::setFormatedText(row->friendsName, row->friendsNameString.value_or(""));
    UIUtils::truncate(row->friendsName);
}

void GameRows::onDelete(rt::Event& event)
{
    auto* current = dynamic_cast<PvpListElement*>(event.currentTarget());
    if (!current)
        return;
    auto swiped = std::static_pointer_cast<PvpListElement>(current->shared_from_this());
    auto* gesture = dynamic_cast<rt::TransformGestureEvent*>(&event);
    std::shared_ptr<PvpListElement> left;
    if (auto previous = _swiped.lock()) {
        std::optional<std::string> state = previous->makeDeleteDisappear();
        if (previous->action && previous->action->textfield) {
            previous->action->textfield->setVisible(true);
            if (std::string key = actionLabel(state); !key.empty())
                translate(previous->action->textfield, key);
        }
        left = previous;
        _swiped.reset();
    }
    if (swiped != left && gesture && gesture->offsetX != 0) {
        swiped->makeDeleteAppear();
        _swiped = swiped;
        if (swiped->action)
            translate(swiped->action->textfield, "DELETE_BTN");
    }
}

} // namespace brimble
