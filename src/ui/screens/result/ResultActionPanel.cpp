/*
 * Runs the buttons under a quiz result: first a row to go on, chat or send a challenge, then a bar
 * that slides in with a way home and one further offer. The owner hands in the outro clip and a
 * set of choices, and each button calls one of those choices. showRow() builds the first stage,
 * collapse() takes it down, and showNextChallenge() builds the second. The outro's own Next button
 * is borrowed by all three, shown or hidden to match. Clicks and the slide may be set up before
 * the panel arrives; they are remembered and connected in onArrive().
 */
#include "ui/screens/result/ResultActionPanel.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/PowerUpCount.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/result/QuizResultScreenArt.h"

#include <algorithm>

namespace brimble {

using namespace quizresult;

namespace {

// Where the outro's space puts the row's left edge and its line.
constexpr double ROW_X = -303.6;
constexpr double ROW_Y = 379;
// Where the bar starts, off the stage's right, and where it ends.
constexpr double BAR_START_X = 370;
constexpr int BAR_END_X = -303;
// The name the cross-promotion's caption enlarges and breaks after.
constexpr std::string_view CROSS_PROMO_APP = "Flickory";

// A distance of 4 at 45 degrees puts the shadow about 2.8 to the right and 2.8 down.
void addDropShadow(rt::DisplayObject& object)
{
    rt::DropShadowFilter shadow;
    shadow.distance = 4;
    shadow.angle = 45;
    shadow.color = 0x000000;
    shadow.alpha = 1;
    shadow.blurX = 2;
    shadow.blurY = 2;
    shadow.strength = 0.5;
    shadow.quality = 1;
    object.setFilters({shadow});
}

} // namespace

std::shared_ptr<ResultActionPanel> ResultActionPanel::create(std::shared_ptr<rt::MovieClip> outro, Choices choices)
{
    return std::shared_ptr<ResultActionPanel>(new ResultActionPanel(std::move(outro), std::move(choices)));
}

ResultActionPanel::ResultActionPanel(std::shared_ptr<rt::MovieClip> outro, Choices choices)
    : _outro(std::move(outro))
    , _choices(std::move(choices))
{
    setName("actionPanel");
}

// Connects what was asked for before arrival: tap() only records its target until then, and
// showNextChallenge() only raises _sliding.
void ResultActionPanel::onArrive()
{
    for (const auto& [target, fn] : _taps)
        hear(target, fn);
    if (_sliding)
        _subscriptions.listen(*this, rt::Event::ENTER_FRAME, [this] { slideStep(); });
}

std::shared_ptr<rt::DisplayObject> ResultActionPanel::outroNext() const
{
    // The outro's timeline may hold another Next on another frame: looked up each time.
    return Screen::requirePart(_outro.lock(), "nextButton");
}

// Records the handler in any case and connects it at once only if the panel has arrived; otherwise
// onArrive() does it. Doing both for one target would be a double connection.
void ResultActionPanel::tap(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> fn)
{
    _taps.emplace_back(target, std::move(fn));
    if (arrived())
        hear(target, _taps.back().second);
}

void ResultActionPanel::hear(const std::shared_ptr<rt::DisplayObject>& target, const std::function<void()>& fn)
{
    // The lambda holds its own copy of the handler, so it stays valid when _taps grows and moves
    // its entries or forget() erases them.
    _subscriptions.click(target, [fn] { fn(); });
}

// Both halves are needed: the entry goes so that onArrive() cannot connect it again, and the
// listener goes so that a click already connected stops.
void ResultActionPanel::forget(const std::shared_ptr<rt::DisplayObject>& target)
{
    std::erase_if(_taps, [&](const auto& held) { return held.first == target; });
    _subscriptions.stopListening(target, rt::MouseEvent::CLICK);
}

// Picks one of three layouts. Without chat the outro's Next does the work itself, captioned as
// Next or as sending the challenge. With chat, a first challenge gets one large send button, and a
// later one gets a row with chat and next.
void ResultActionPanel::showRow(const Row& row)
{
    auto next = outroNext();
    tap(next, [this] { _choices.next(); });
    auto caption = Screen::requirePart<rt::TextField>(next, "textfield");
    if (!row.chat) {
        next->setVisible(true);
        TranslationManager::setText(caption, row.nextOnly ? "NEXT_BTN" : "SEND_CHALLENGE_BTN");
        return;
    }
    // Next is hidden but already has its plain caption, which is what the player sees once
    // collapse() shows it again.
    next->setVisible(false);
    TranslationManager::setText(caption, "NEXT_BTN");
    auto& library = SymbolLibrary::instance();
    if (row.firstChallenge) {
        _sendButton = library.createAs<rt::MovieClip>("NextGreenButtonLarge");
        _sendButton->setX(ROW_X);
        _sendButton->setY(ROW_Y);
        TranslationManager::setText(Screen::requirePart<rt::TextField>(_sendButton, "textfield"), "SEND_CHALLENGE_BTN");
        addChild(_sendButton);
        tap(_sendButton, [this] { _choices.next(); });
        return;
    }
    _row = library.createAs<rt::MovieClip>("PreviousChallengeAction");
    _row->setX(ROW_X);
    _row->setY(ROW_Y);
    addChild(_row);
    tap(Screen::requirePart(_row, "chatButton"), [this] { _choices.chat(); });
    TranslationManager::setText(Screen::requirePart<rt::TextField>(_row, "nextButton.textfield"), "NEXT_BTN");
    tap(Screen::requirePart(_row, "nextButton"), [this] { _choices.next(); });
    markChatButton(row);
}

// Unread messages come before the sign of an earlier chat, and with neither there is no mark. The
// count is written out up to 99; from 100 on it reads "99+".
void ResultActionPanel::markChatButton(const Row& row)
{
    auto chatButton = Screen::requirePart(_row, "chatButton");
    std::shared_ptr<rt::MovieClip> mark;
    if (row.unreadMessages >= 1) {
        mark = SymbolLibrary::instance().createAs<rt::MovieClip>("UnreadMessageIndicator");
        Screen::requirePart<rt::TextField>(mark, "messageAmount")
            ->setText(row.unreadMessages < 100 ? decimal(row.unreadMessages) : std::string("99+"));
    } else if (row.chattedBefore) {
        mark = SymbolLibrary::instance().createAs<rt::MovieClip>("ChatMessageIndicator");
    }
    if (!mark)
        return;
    _row->addChild(mark);
    mark->setX(chatButton->x());
    mark->setY(chatButton->y());
    addDropShadow(*mark);
}

// Clears the first stage and gives the outro's Next back: visible again, but no longer answered by
// this panel.
void ResultActionPanel::collapse()
{
    show(_row, false);
    auto next = outroNext();
    next->setVisible(true);
    forget(next);
    show(_sendButton, false);
}

// Reaches only the row with chat and next; the large send button and the outro's Next keep their
// state.
void ResultActionPanel::setRowVisible(bool visible)
{
    show(_row, visible);
}

// Returns false, with nothing built or hidden, when there is no offer. Otherwise waiting
// challenges come first, then the cross-promotion, and creating a game is the fallback, which
// shares the nextChallenge choice.
bool ResultActionPanel::showNextChallenge(const Offer& offer)
{
    if (!offer.any())
        return false;
    auto& library = SymbolLibrary::instance();
    _bar = rt::Sprite::create();
    auto home = library.create("GameOutroBackHome");
    home->setName("homeButton");
    tap(home, [this] { _choices.home(); });
    _bar->addChild(home);
    addChild(_bar);
    const double besideHome = home->width() + GAP_BETWEEN_NEXT_CHALLENGE_BUTTONS;
    auto* game = IGame::instance();
    if (offer.pendingChallenges != 0) {
        auto badge = library.createAs<PowerUpCount>("PowerUpCountQuizResult");
        auto button = library.create("GameOutroSmlNextBlueButton");
        TranslationManager::setText(Screen::requirePart<rt::TextField>(button, "textfield"), "NEXT_CHALLENGE_BTN");
        tap(button, [this] { _choices.nextChallenge(); });
        _bar->addChild(button);
        // Added after the button so that it is drawn on top of it.
        if (badge)
            _bar->addChild(badge);
        button->setX(besideHome);
        if (badge) {
            badge->setFillColor(0x2DB2E0);
            badge->setCount(offer.pendingChallenges);
            // The badge sits on the button's corner, kept clear of the stage's right edge.
            double x = button->x() + button->width() - badge->width() * 0.5;
            if (x + badge->width() + 20 > UIUtils::DEFAULT_WIDTH)
                x = UIUtils::DEFAULT_WIDTH - badge->width() - 20;
            badge->setX(x);
            badge->setY(button->y() - 10);
        }
    } else {
        std::shared_ptr<rt::DisplayObject> button;
        if (offer.crossPromoGames >= 1) {
            button = crossPromoButton(offer.crossPromoGames);
            tap(button, [this] { _choices.crossPromo(); });
            if (game)
                game->logEvent("Brimble CrossPromo Displayed", rt::Value::object({{"screen", "next"}}));
        } else {
            button = library.create("GameOutroCreateGameButton");
            TranslationManager::setText(Screen::requirePart<rt::TextField>(button, "textfield"), "CREATE_GAME_BTN");
            tap(button, [this] { _choices.nextChallenge(); });
            if (game)
                game->logEvent("Create Pvp Display", rt::Value::null());
        }
        button->setX(besideHome);
        _bar->addChild(button);
    }
    auto next = outroNext();
    // The bar starts off stage on the line of the Next button it replaces.
    _bar->setX(BAR_START_X);
    _bar->setY(next->y());
    next->setVisible(false);
    // The bar takes no clicks while it waits and slides; slideStep() turns them back on at the
    // end.
    _bar->setMouseEnabled(false);
    _bar->setMouseChildren(false);
    _sliding = true;
    _moving = false;
    _framesLeft = FRAMES_ALLOWED;
    if (arrived())
        _subscriptions.listen(*this, rt::Event::ENTER_FRAME, [this] { slideStep(); });
    return true;
}

// Builds the caption in two lines with the app's name enlarged, then fits the field to it.
std::shared_ptr<rt::DisplayObject> ResultActionPanel::crossPromoButton(int games)
{
    auto button = SymbolLibrary::instance().create("NextChallengeFlickoryButton");
    FontManager::setFormatedText(Screen::requirePart<rt::TextField>(button, "count"), decimal(games));
    std::string text
        = rt::replaceFirst(TranslationManager::getText("NEXT_CHALLENGE_CROSS_PROMO_BUTTON"), "{app}", CROSS_PROMO_APP);
    auto caption = Screen::requirePart<rt::TextField>(button, "textfield");
    const int i = rt::utf16IndexOf(text, CROSS_PROMO_APP);
    const int length = static_cast<int>(rt::utf16Length(text));
    // The size in bytes serves as a length in UTF-16 units, which holds only while the name is
    // plain ASCII.
    const int name = static_cast<int>(CROSS_PROMO_APP.size());
    if (i < 0) {
        // Without the name there is no place to break nor a name to enlarge.
        Logger::warn("QuizResultScreen", "the cross-promotion text does not name the app");
        caption->setText(text);
    } else {
        // A name that ends the text goes on the second line; otherwise the break comes after the
        // name and the character following it. With a name of 8 at index 5, a text of 17 breaks at
        // 14 and the name stays at 5. A text of 13 breaks at 5, and the new line pushes the name
        // to 6, hence the i + 1 below.
        const bool last = i + name == length;
        const int breakAt = std::min(last ? i : i + name + 1, length);
        text = rt::utf16Substring(text, 0, breakAt) + "\n" + rt::utf16Substring(text, breakAt);
        caption->setText(text);
        rt::TextFormat bigger;
        bigger.size = 28;
        const int from = last ? i + 1 : i;
        caption->setTextFormat(bigger, from, from + name);
    }
    // Measured only now, since the larger name changes the text's size; the centring comes last
    // because it depends on the new height.
    caption->setHeight(caption->textHeight() + 5);
    caption->setWidth(caption->textWidth() + 5);
    UIUtils::verticalCenterTextfield(caption);
    return button;
}

// Called once a frame in two rounds of FRAMES_ALLOWED: the bar first waits, then moves by _step.
// The frame between the rounds only works out the step, and the one after the second ends the
// slide.
void ResultActionPanel::slideStep()
{
    if (_framesLeft > 0) {
        if (_moving)
            _bar->setX(_bar->x() + _step);
        --_framesLeft;
        return;
    }
    if (!_moving) {
        _moving = true;
        _framesLeft = FRAMES_ALLOWED;
        // An eighth of the way, cut to a whole number: from 370 to -303 is -673, and -84.125
        // becomes -84.
        _step = rt::toInt32((BAR_END_X - _bar->x()) * 0.125);
        return;
    }
    _sliding = false;
    _subscriptions.stopListening(this, rt::Event::ENTER_FRAME);
    // The cut fraction leaves the steps short of the goal, eight of them reaching -302, so the end
    // position is set outright.
    _bar->setX(BAR_END_X);
    _bar->setMouseEnabled(true);
    _bar->setMouseChildren(true);
}

} // namespace brimble
