/*
 * Shows games in reusable list rows and answers the taps and swipes on them. A game is first read
 * into a plain look and the row is drawn from that look, so a relayout can compare it with what
 * the row showed last and leave an unchanged row alone. Rows, their listeners and their pictures
 * are held through the pool, while two parallel lists keep the rows on display and what each
 * showed. Nudges, delete mode and a picture leaving the stage drop the recorded look, so that the
 * next fill draws the row anew.
 */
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

// The translation key of the button's label in a state, used to put the label back after delete
// mode. No state, or one without a label such as waiting, gives an empty key, and `onDelete` then
// leaves the text as it is.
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

// A click is heard on the row's button and other types on the row itself, so the handlers find
// their row differently: `onActionClicked` takes the target's parent, `onDelete` and
// `onNewChallengeAdded` the current target. The listener is filed under the row in the pool even
// when the button is what it listens to. For a row without a button, a click listener is not
// added.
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
        showGame(row, lookOf(*game));
    return row;
}

GameRows::Look GameRows::lookOf(const PvPStatus& game) const
{
    Look look;
    look.opponentName = game.getOpponentName();
    look.opponentScore = game.getOpponentScoreWithoutSpoiler();
    look.userScore = game.getUserScoreWithoutSpoiler();
    look.brimId = game.getOpponentBrimId().value_or("");
    look.facebookId = game.getOpponentFacebookId().value_or("");
    look.opponentVip = game.getIsOpponentVip();
    look.opponentId = game.getOpponentId();
    // The order decides: a first challenge is also the user's turn, so it is asked before Play, or
    // it would get the plain play button. A game the opponent deleted is over whoever's turn it
    // is, and a nudge is considered only when it isn't the user's turn.
    if (game.isOpponentDeleter())
        look.state = Look::GameOver;
    else if (game.getIsUserTurn() && game.isFirstChallenge())
        look.state = Look::Challenge;
    else if (game.getIsUserTurn())
        look.state = Look::Play;
    else if (game.canNudge())
        look.state = Look::Nudge;
    else
        look.state = Look::Waiting;
    look.opponentOnline = game.getIsOpponentOnline();
    look.chatEnabled = _chatEnabled;
    // With the chat off both keep their defaults, so a message that arrives doesn't make the look
    // differ and cost a redraw of marks that are hidden anyway.
    if (_chatEnabled) {
        look.unread = game.getUnreadMessageCount();
        look.chatted = game.hasAlreadyChatAgainstOpponent();
    }
    // Ties the look to the language it was drawn in: a row recorded at revision 3 no longer
    // matches once the texts change and the revision is 4, though its game is the same.
    look.texts = _textsRevision;
    return look;
}

std::string GameRows::Look::pictureKey() const
{
    // The newlines keep the parts apart, as in "b1\nf1\nvip\nchat": without them the ids "ab" and
    // "c" would read like "a" and "bc". The chat is part of the key because `showGame` gives the
    // picture its tap listener or turns its mouse off by it.
    return brimId + '\n' + facebookId + '\n' + (opponentVip ? "vip" : "grey") + (chatEnabled ? "\nchat" : "");
}

// Has to run before `fill` reads its first look, since `lookOf` stamps each look with the
// revision. The revision moves only when a text or the locale differs, so an ordinary relayout
// leaves the recorded looks valid.
void GameRows::readTexts()
{
    auto text = [](std::string_view key) { return TranslationManager::getText(key); };
    Texts texts {TranslationManager::getCurrentLocale(), text("ME"), text("WAITING_LABEL"), text("GAME_OVER_BTN"),
        text("ACCEPT_BTN"), text("PLAY_BTN"), text("NUDGE_BTN"), text("NEW_CHALLENGE")};
    if (texts == _texts)
        return;
    _texts = std::move(texts);
    ++_textsRevision;
}

GameRows::Shown GameRows::shownBy(const PvpListElement& row, Look look)
{
    // Frame 0 stands for a row without a button.
    return {std::move(look), row.currentFrame(), row.action ? row.action->currentFrame() : 0};
}

bool GameRows::standsAsShown(const PvpListElement& row, const Shown& shown)
{
    // An equal look isn't enough: a pressed button or a delete animation may have moved a playhead
    // since. A button still playing counts as changed even on the right frame, as it is about to
    // leave it.
    return row.currentFrame() == shown.rowFrame
        && (row.action ? row.action->currentFrame() == shown.actionFrame && !row.action->isPlaying() : true);
}

// Only the address is compared, so a row that isn't in the plain list, such as one handed out by
// `show`, changes nothing here.
void GameRows::forgetLook(const PvpListElement* row)
{
    for (std::size_t i = 0; i < _listed.size() && i < _shown.size(); ++i)
        if (_listed[i].get() == row)
            _shown[i].reset();
}

void GameRows::showGame(
    const std::shared_ptr<PvpListElement>& row, const Look& look, std::shared_ptr<rt::MovieClip> picture)
{
    FontManager::setFormatedText(row->friendsName, look.opponentName);
    // The name ends where the scores begin: a longer one is cut with "...".
    UIUtils::truncate(row->friendsName);
    // The full name, kept because the field may now hold a cut one; `onNewChallengeAdded` writes
    // the name again from it.
    row->friendsNameString = look.opponentName;
    if (row->friendsScore)
        row->friendsScore->setText(std::to_string(look.opponentScore));
    if (row->userScore)
        row->userScore->setText(std::to_string(look.userScore));
    translate(row->userName, "ME");
    translate(row->waitingTextfield, "WAITING_LABEL");
    // A picture kept from the row's last game is used as it is; only without one is a new one
    // built in the place of the row's picture.
    if (!picture && row->friendsPicture)
        picture = ProfilePicture::replace(
            row->friendsPicture, look.brimId, look.facebookId, look.opponentVip ? "vip" : "grey");
    if (row->vip)
        row->vip->setVisible(false);
    row->opponentId = look.opponentId;
    // A game that is over needs no swipe: its button deletes already, through `shouldDelete`
    // below.
    if (look.state != Look::GameOver)
        listenRow(row, rt::TransformGestureEvent::GESTURE_SWIPE, &GameRows::onDelete);
    // The row may have shown another game before. `onActionClicked` chooses by these two flags, so
    // one left set by a nudge would make the play button nudge.
    row->shouldNudge = false;
    row->shouldDelete = false;
    auto label = row->action ? row->action->textfield : nullptr;
    auto setLabel = [&label](std::string_view key) {
        if (label)
            TranslationManager::setText(label, key, rt::Value::null(), true, false);
    };
    switch (look.state) {
    case Look::GameOver:
        row->currentState = PvpListElement::GAME_OVER_STATE;
        row->shouldDelete = true;
        setLabel("GAME_OVER_BTN");
        break;
    case Look::Challenge:
        row->currentState = PvpListElement::CHALLENGE_STATE;
        setLabel("ACCEPT_BTN");
        listenRow(row, "NEW_CHALLENGE_ADDED", &GameRows::onNewChallengeAdded);
        break;
    case Look::Play:
        row->currentState = PvpListElement::PLAY_STATE;
        setLabel("PLAY_BTN");
        break;
    case Look::Nudge:
        row->currentState = PvpListElement::NUDGE_STATE;
        row->shouldNudge = true;
        setLabel("NUDGE_BTN");
        break;
    case Look::Waiting:
        row->currentState = PvpListElement::WAITING_STATE;
        break;
    }
    if (row->status)
        row->status->gotoAndStop(look.opponentOnline ? "online" : "offline");
    if (row->flavorStatus)
        row->flavorStatus->setVisible(false);
    if (row->action) {
        // With its children out of the way, the button itself is the event's target, and
        // `onActionClicked` finds the row as the target's parent. A tap that landed on the label
        // inside would give the button instead of the row.
        row->action->setMouseChildren(false);
        listenRow(row, "click", &GameRows::onActionClicked);
    }
    if (picture) {
        if (look.chatEnabled) {
            Subscriptions& heard = _pool.subscriptions(row);
            heard.listen(picture, "click", [this](rt::Event& event) { onChatClicked(event); });
            // A picture leaving the stage sheds its listeners; one kept for the next game sheds
            // them with the row's own. Its row has to listen again at the next fill.
            const rt::EventDispatcher* target = picture.get();
            heard.listen(picture, rt::Event::REMOVED_FROM_STAGE, [this, &heard, target, shown = row.get()] {
                heard.stopListening(target, "click");
                heard.stopListening(target, rt::Event::REMOVED_FROM_STAGE);
                forgetLook(shown);
            });
            // As with the button, the picture has to be the target for `onChatClicked` to find the
            // row in its parent.
            picture->setMouseChildren(false);
            const int unread = look.unread;
            if (row->chatIndicator)
                row->chatIndicator->setVisible(false);
            // One mark shows at a time. With 0 unread the message mark is hidden and the chat mark
            // tells whether the two have chatted; with 7 the message mark reads "7", with 99 "99",
            // and from 100 on "+99".
            if (unread < 1) {
                if (row->messageIndicator)
                    row->messageIndicator->setVisible(false);
                if (row->chatIndicator)
                    row->chatIndicator->setVisible(look.chatted);
            } else if (row->messageIndicator) {
                row->messageIndicator->setVisible(true);
                Screen::requirePart<rt::TextField>(row->messageIndicator, "messageAmount")
                    ->setText(unread >= 100 ? "+99" : std::to_string(unread));
            }
            // The marks take no taps themselves, so that one landing on them can reach the
            // picture's click.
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
    // The key goes along so that the next `fill` can ask for this picture again when it clears the
    // row.
    if (picture)
        _pool.keepPicture(row, picture, look.pictureKey());
    if (row->action)
        row->action->setVisible(true);
    // Comes after the switch, which has set the state that the row is to show.
    row->updateState();
    row->setCacheAsBitmap(true);
}

void GameRows::fill(rt::Sprite& list, const std::vector<std::shared_ptr<PvPStatus>>* games)
{
    // The rows already in the list show the new games in order: building a row and putting it on
    // the stage costs far more than showing another game in it, and a relayout comes with every
    // change of the games while the player looks at the list. Most of those changes leave most
    // games looking as they did: their rows are left as they stand.
    std::vector<std::shared_ptr<PvpListElement>> kept;
    // While the fill runs, `_listed` holds just the rows placed so far, so a `forgetLook` for a
    // row still being cleared finds no entry. What the row shows is recorded once it has been
    // drawn.
    kept.swap(_listed);
    std::vector<std::optional<Shown>> keptShown;
    keptShown.swap(_shown);
    // One slot for each kept row, so that the index `next` serves both lists.
    keptShown.resize(kept.size());
    // The row in delete mode shows another game from now on.
    _swiped.reset();
    readTexts();
    std::size_t next = 0;
    double y = 0;
    if (games) {
        for (const auto& entry : *games) {
            std::shared_ptr<PvpListElement> row;
            std::optional<Shown> shown;
            // A null game doesn't use up a kept row: it gets one from the pool below, and the kept
            // row waits for the next real game.
            if (entry && next < kept.size()) {
                row = kept[next];
                Look look = lookOf(*entry);
                std::optional<Shown>& before = keptShown[next++];
                // The same look keeps the same picture, if the row still holds it.
                if (before && before->look == look && standsAsShown(*row, *before) && _pool.holdsPicture(*row)) {
                    // What a clearing would shed beyond the game: the viewport's hiding.
                    row->setVisible(true);
                    shown = std::move(before);
                } else {
                    // The pool is given the new look's picture key, and what it returns is passed
                    // on as the picture to keep; null makes `showGame` build one.
                    showGame(row, look, _pool.clear(row, look.pictureKey()));
                    // A row built at the last fill may have its first frame's script still to
                    // come, which changes what the showing set.
                    if (!row->firstFramePending())
                        shown = shownBy(*row, std::move(look));
                }
            } else {
                // A row from the pool goes to its game's frame without passing through the first,
                // as a cleared row does: the next fill shows its game again.
                row = show(entry);
            }
            // Without a row the game takes no space, and neither list gets an entry, which keeps
            // them in step.
            if (!row)
                continue;
            // A row the list holds already takes its place once the list is filled.
            if (row->parent().get() != &list)
                list.addChild(row);
            row->setY(y);
            // The background sets the spacing when there is one, since a row's full height also
            // counts parts that reach beyond it.
            y += row->middleBg ? row->middleBg->height() : row->height();
            _listed.push_back(row);
            _shown.push_back(std::move(shown));
        }
    }
    // Runs before the order is checked below, as the rows left over would otherwise count among
    // the list's children.
    for (; next < kept.size(); ++next) {
        UIUtils::removeFromParent(kept[next]);
        _pool.give(kept[next]);
    }
    // The rows end the list in their order, as adding each in turn leaves them; moving a row walks
    // the list, and they mostly stand in order already.
    const int first = list.numChildren() - static_cast<int>(_listed.size());
    // With 5 children and 3 rows, `first` is 2 and the children at 2, 3 and 4 have to be the rows
    // in order. Fewer children than rows gives a negative start and goes straight to adding them.
    bool inOrder = first >= 0;
    for (std::size_t i = 0; inOrder && i < _listed.size(); ++i)
        inOrder = list.getChildAt(first + static_cast<int>(i)) == _listed[i];
    if (!inOrder)
        for (const auto& row : _listed)
            list.addChild(row);
}

void GameRows::returnAll()
{
    for (const auto& row : _listed) {
        UIUtils::removeFromParent(row);
        _pool.give(row);
    }
    _listed.clear();
    _shown.clear();
}

void GameRows::markNudged(const std::vector<std::string>& opponentIds)
{
    for (const auto& row : _listed) {
        if (row->opponentId
            && std::find(opponentIds.begin(), opponentIds.end(), *row->opponentId) != opponentIds.end()) {
            // The look is forgotten because the game may still read as one to nudge: its look
            // would then equal the recorded one, and the next fill would leave the row as it is
            // instead of showing the game's state.
            row->currentState = PvpListElement::WAITING_STATE;
            row->updateState();
            forgetLook(row.get());
        }
    }
}

void GameRows::hideCrossing(const rt::DisplayObject* stage, double stageHeight)
{
    for (const auto& row : _listed) {
        const rt::Rectangle bounds = row->getBounds(stage);
        // A row that just touches an edge stays: on a stage 960 high, one from 860 to 960 shows
        // and one from 861 to 961 is hidden. `fill` makes the rows it leaves as they stand visible
        // again, so this has to be run after it.
        row->setVisible(bounds.y >= 0 && bounds.y + bounds.height <= stageHeight);
    }
}

void GameRows::onActionClicked(rt::Event& event)
{
    playClickSound();
    // Called before the row is looked up, so it runs for a delete or a nudge as well as for a game
    // that opens.
    _leaving(false);
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto row = target ? std::dynamic_pointer_cast<PvpListElement>(target->parent()) : nullptr;
    if (!row || !row->opponentId)
        return;
    // A copy, so the id stays the same through the call even if that leads to a refill which gives
    // this row another game.
    const std::string opponentId = *row->opponentId;
    if (row->shouldDelete) {
        if (PvPController* pvp = PvPController::instance())
            pvp->showDeleteConfirmationPopup(opponentId);
    } else if (row->shouldNudge) {
        if (ChatController* chat = ChatController::instance())
            chat->nudgeUser(opponentId);
    } else {
        const double height = row->middleBg ? row->middleBg->height() : row->height();
        // The position counts from 1: with rows 100 high, the first at 0 gives ceil(0.1) = 1 and
        // the second at 100 gives ceil(1.1) = 2. The 10 added is what lifts a row at exactly 0 to
        // 1. A height of 0 logs position 0 instead of dividing by it.
        if (IGame* game = IGame::instance())
            game->logEvent("Started/Resumed a game from the main screen",
                rt::Value::object({{"position", height > 0 ? std::ceil((row->y() + 10) / height) : 0.0}}));
        if (QuizController* quiz = QuizController::instance())
            quiz->playChallengeWithBrimbleId(opponentId);
    }
}

// The home is told it is being left only once the opponent is known, so a picture whose row has no
// id does nothing.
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

// The notice takes the place of the opponent's score, and the name is written in full and cut to
// fit again.
void GameRows::onNewChallengeAdded(rt::Event& event)
{
    auto* row = dynamic_cast<PvpListElement*>(event.currentTarget());
    if (!row)
        return;
    translate(row->friendsScore, "NEW_CHALLENGE");
    FontManager::setFormatedText(row->friendsName, row->friendsNameString.value_or(""));
    UIUtils::truncate(row->friendsName);
}

// One row at most is in delete mode. With row A open, a swipe on A closes it and leaves it closed,
// since `left` is then the swiped row; a swipe on B closes A and opens B; one on B without
// horizontal movement only closes A.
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
        // Both the closing and the opening change the button's label and may move the playheads,
        // so neither row can count as standing as it was shown.
        forgetLook(previous.get());
    }
    if (swiped != left && gesture && gesture->offsetX != 0) {
        swiped->makeDeleteAppear();
        _swiped = swiped;
        forgetLook(swiped.get());
        if (swiped->action)
            translate(swiped->action->textfield, "DELETE_BTN");
    }
}

} // namespace brimble
