/*
 * Shows a pop-up with a shuffled, paged strip of stickers and a button that opens a Natterly chat.
 * build() fills the sticker container first and then sets up scrolling, since the scroll width and
 * the number of paging dots are measured from the filled container. Page changes come back through
 * a listener that updates the dots. Both leaving for Natterly and closing complete the future with
 * null, so whoever waits on it learns only that the pop-up is done, not which way it ended.
 */
#include "ui/popups/SendSmileysPopUp.h"

#include "async/TriggerFuture.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "logic/User.h"
#include "logic/controller/UserFlagsController.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Random.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include <cmath>

namespace brimble {

std::shared_ptr<SendSmileysPopUp> SendSmileysPopUp::create(
    const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& params)
{
    // The manager hands the extra arguments over as one list; its text is the id for one id.
    std::optional<std::string> brimId;
    // A one-element list is unwrapped, so a list holding 123 gives the id "123"; a list of any
    // other length is turned into text as a whole. Empty text and the words "null" and "undefined"
    // count as no id.
    if (params && !params->isNullish()) {
        std::string text = params->isArray() && params->asArray()->length() == 1 ? params->asArray()->at(0).toString()
                                                                                 : params->toString();
        if (!text.empty() && text != "null" && text != "undefined")
            brimId = text;
    }
    return std::shared_ptr<SendSmileysPopUp>(new SendSmileysPopUp(future, brimId));
}

IScreenManager::PopUpWithFutureFactory SendSmileysPopUp::popUpClass()
{
    return [](const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest) {
        return std::static_pointer_cast<rt::Sprite>(create(future, rest));
    };
}

const rt::ClassInfo& SendSmileysPopUp::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::SendSmileysPopUp", &FeaturePopUp::classRecord());
    return info;
}

SendSmileysPopUp::SendSmileysPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future, std::optional<std::string> brimId)
    : _future(std::move(future))
    , _brimId(std::move(brimId))
{
}

// The controller exists only if setupScrollController() found both of its parts, hence the check
// before detaching it.
SendSmileysPopUp::~SendSmileysPopUp()
{
    if (_scrollController)
        _scrollController->removeScrollControll();
}

// Returns the numbers 1 to n, each exactly once, in random order. They start at 1 because
// setupContent() uses them as frame numbers. An n of zero gives an empty list.
std::vector<int> SendSmileysPopUp::shuffledArray(int n)
{
    std::vector<int> list;
    for (int i = 1; i <= n; ++i)
        list.push_back(i);
    // Walks down from the end, swapping each slot with one at a lower index, so swaps only reorder
    // the list and no number is lost or repeated.
    for (int i = n - 1; i >= 0; --i) {
        const int j = static_cast<int>(std::floor(rt::random() * i));
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
    return list;
}

void SendSmileysPopUp::build()
{
    _popUpAnimation = wrap("PopUpAnimation", "PopUpSendSmileys", _popUp);
    _popUp->setCacheAsBitmap(true);
    _popUpAnimation->gotoAndPlay(2);
    placeOnBottomEdge(*_popUpAnimation, *_popUp, 3);
    setupContent();
    setupScrollController();
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Sticker Popup Display", rt::Value::newObject());
}

void SendSmileysPopUp::setupContent()
{
    setText(requirePart<rt::TextField>(_popUp, "popUpTitle"), "SEND_SMILEYS_POPUP_TITLE");
    setText(requirePart<rt::TextField>(_popUp, "popUpBody"), "SEND_SMILEYS_POPUP_BODY");
    setText(requirePart<rt::TextField>(_popUp, "dontShowAgain.text"), "DONT_SHOW_AGAIN_LABEL");
    setText(requirePart<rt::TextField>(_popUp, "button.textfield"), "GO_TO_NATTERLY_BUTTON");
    auto body = requirePart<rt::TextField>(_popUp, "popUpBody");
    auto check = requirePart(_popUp, "dontShowAgain");
    auto label = requirePart<rt::TextField>(_popUp, "dontShowAgain.text");
    // Centres the check box and its caption under the body text, using the measured caption width,
    // so the texts must be set before this. With a body centre of 300 and a caption 200 wide, x
    // becomes 300 - 100 - 30 = 170.
    if (body && check && label) {
        const double centre = std::trunc(body->x() + body->width() * 0.5);
        check->setX(centre - label->textWidth() * 0.5 - 30);
    }
    onClick(check, [this] { onDontShowAgainClick(); });
    onClick(requirePart(_popUp, "button"), [this] { goToNatterly(); });
    onClick(requirePart(_popUp, "closeButton"), [this] { closePopUp(); });
    auto container = requirePart<rt::MovieClip>(_popUp, "smileysContainer");
    if (!container)
        return;
    // The 24 frames fill 12 columns by 2 rows without repeats. The top row takes entries 0 to 11
    // and the bottom row 12 to 23, so column 3 of the bottom row shows order[15] at x 399, y 130.
    // Changing the grid means changing the count too.
    const std::vector<int> order = shuffledArray(24);
    for (int i = 0; i < 12; ++i) {
        for (int row = 0; row < 2; ++row) {
            auto sticker = createSymbol("PopUpNatterlySticker");
            sticker->gotoAndStop(order[static_cast<std::size_t>(i + 12 * row)]);
            sticker->setX(i * 133);
            sticker->setY(row * 130);
            container->addChild(sticker);
            _stickers.push_back(sticker);
        }
    }
    container->setCacheAsBitmap(true);
}

void SendSmileysPopUp::setupScrollController()
{
    auto container = requirePart<rt::MovieClip>(_popUp, "smileysContainer");
    auto area = requirePart<rt::DisplayObjectContainer>(_popUp, "scrollingArea");
    if (!container || !area)
        return;
    _scrollController = ScrollController::create();
    _scrollController->pagingEnabled = true;
    _scrollController->horizontalScrollingEnabled = true;
    _scrollController->verticalScrollingEnabled = false;
    const rt::Rectangle viewport(55, 335, 530, 255);
    _scrollController->addScrollControll(container, area, viewport, std::nullopt, -1);
    rt::Rectangle content = _scrollController->contentRect().value_or(rt::Rectangle(0, 0, 0, viewport.height));
    // The content width is replaced by that of the filled container, while the rest of the
    // rectangle stays as the controller reported it, or falls back to the viewport height if it
    // reported none.
    content.width = container->width();
    _scrollController->setContentRect(content, false);
    _scrollController->displayHorizontalScrollbar = false;
    // The pop-up owns the controller, so a listener holding a strong pointer back would keep both
    // alive. The weak one turns a late event into a no-op.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    _scrollController->addEventListener(ScrollController::PAGE_CHANGE, [weak] {
        if (auto self = std::dynamic_pointer_cast<SendSmileysPopUp>(weak.lock()))
            self->onPageChange();
    });
    // Rounds to the nearest whole page: a width of 1596 over 530 gives 3 dots. They sit 30 apart
    // around the viewport centre, here at x 290, 320 and 350, with y at 605.
    const int pages = static_cast<int>(std::lround(content.width / viewport.width));
    for (int i = 0; i < pages; ++i) {
        auto dot = createSymbol("GameResultPagingDot");
        dot->setX(viewport.x + viewport.width * 0.5 + (i - std::floor(pages * 0.5)) * 30);
        dot->setY(viewport.y + viewport.height + 15);
        _pagingDots.push_back(dot);
        _popUp->addChild(dot);
    }
    // No page change has happened yet, so this call marks the starting dot.
    onPageChange();
}

void SendSmileysPopUp::onPageChange()
{
    // Frame 1 marks the current page and frame 2 the others.
    const int current = _scrollController ? static_cast<int>(_scrollController->currentPage.x) : 0;
    for (std::size_t i = 0; i < _pagingDots.size(); ++i)
        _pagingDots[i]->gotoAndStop(static_cast<int>(i) == current ? 1 : 2);
}

void SendSmileysPopUp::toggleDontShowAgain(const std::shared_ptr<rt::MovieClip>& check,
    const std::shared_ptr<rt::TextField>& caption, const std::string& flag, const std::string& disableEvent)
{
    if (!check)
        return;
    // The check box's frame is its state: 2 means ticked, 1 unticked. The code below reads the
    // frame after the flip, so it acts on the new state.
    check->gotoAndStop(check->currentFrame() == 1 ? 2 : 1);
    IGame* game = IGame::instance();
    const auto flags = game ? game->userFlagsController() : nullptr;
    if (check->currentFrame() == 2) {
        if (caption)
            caption->setTextColor(0x4C626D);
        if (flags)
            flags->addFlag(flag);
        if (game)
            game->logEvent(disableEvent, rt::Value::newObject());
    } else {
        // Unticking removes the flag only if the user has it, and logs no event.
        const auto user = game ? game->getUser() : nullptr;
        if (flags && user && user->hasFlag(flag))
            flags->deleteFlags({flag});
    }
}

void SendSmileysPopUp::onDontShowAgainClick()
{
    toggleDontShowAgain(requirePart<rt::MovieClip>(_popUp, "dontShowAgain"),
        requirePart<rt::TextField>(_popUp, "dontShowAgain.text"), std::string(DONT_SHOW_AGAIN_SEND_SMILEY_POPUP),
        "Natterly Sticker Popup Disable");
}

void SendSmileysPopUp::goToNatterly()
{
    // Completed at once here, so the waiting side does not depend on the close callback.
    if (_future)
        _future->complete(rt::Value::null());
    closePopUp();
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Sticker Popup Click", rt::Value::newObject());
    // The id is one path segment, whatever it holds.
    MobileAppsUtil::launchNatterly("/chat/contact/" + rt::encodeURIComponent(_brimId.value_or("")));
}

void SendSmileysPopUp::closePopUp()
{
    // The callback holds the future weakly so as not to prolong its life; if every owner has gone
    // by the time it runs, there is nothing left to complete.
    std::weak_ptr<TriggerFuture<rt::Value>> future = _future;
    close(_popUpAnimation, [future] {
        if (auto f = future.lock())
            f->complete(rt::Value::null());
    });
}

} // namespace brimble
