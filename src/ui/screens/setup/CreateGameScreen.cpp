/*
 * Builds the menu for starting a new match: a column of buttons for the ways to find an opponent
 * and, on request, a block of suggested best matches and Facebook friends above it. Each arrival
 * on the stage clears the screen and builds it again: the frame with its header first, then the
 * controller's data, then the rows, and last the buttons, whose place depends on the height of the
 * block. Rows are tied to their match or friend by maps keyed by the row's address, which the tap
 * handlers search. The handlers then pass control to the session, settings, PvP or quiz
 * controller.
 */
#include "ui/screens/setup/CreateGameScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/FacebookFriend.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Event.h"
#include "ui/MobileUIUtils.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/screens/setup/SetupArt.h"

#include <algorithm>

namespace brimble {

RT_DISPLAY_CLASS_INFO(CreateGameScreen, "ui.screens.home::CreateGameScreen")

std::shared_ptr<CreateGameScreen> CreateGameScreen::create(bool showBestMatches)
{
    // Nothing is drawn yet; onArrive does that. The screen has to be owned by a shared_ptr,
    // because its callbacks hold weak pointers to it.
    return std::shared_ptr<CreateGameScreen>(new CreateGameScreen(showBestMatches));
}

void CreateGameScreen::registerScreen(ScreenRegistry& registry)
{
    rt::displayClassInfo(QUALIFIED_NAME.data());
    // The factory returns a plain sprite, so a caller can build the screen without knowing its
    // class.
    registry.CreateGameScreen.factory
        = [](bool showBestMatch) -> std::shared_ptr<rt::Sprite> { return create(showBestMatch); };
}

// Each descriptor joins an icon symbol, a caption and the handler for its taps. The translated
// captions are read here, once per screen object, while the title and the header are translated
// again on each arrival.
CreateGameScreen::CreateGameScreen(bool showBestMatches)
    : _showBestMatches(showBestMatches)
    , _facebookButton {"IconFacebook", "Facebook", &CreateGameScreen::onFacebookClick}
    , _natterlyButton {"IconNatterly", "Natterly", &CreateGameScreen::onNatterlyClick}
    , _emailUsernameButton {"IconEmailUsername", TranslationManager::getText("EMAIL_USERNAME_BTN"),
          &CreateGameScreen::onEmailUsernameClick}
    , _bestMatchButton {"IconBestMatch", TranslationManager::getText("BEST_MATCH_BTN"),
          &CreateGameScreen::onBestMatchClick}
    , _iOsConnectButton {
          "IconIOSConnect", TranslationManager::getText("IOS_CONNECT"), &CreateGameScreen::onIOSConnectClick}
{
}

void CreateGameScreen::onArrive()
{
    // A screen kept in the history is built afresh from what the controllers hold now.
    while (numChildren() > 0)
        removeChildAt(0);
    _rows.clear();
    _listButtons.clear();
    // Both maps are keyed by raw row addresses, so they have to be emptied along with the rows: a
    // row made later may get an address that an old entry still names.
    _rowDetails.clear();
    _rowFriends.clear();
    _bestMatchesLayout.reset();

    // Creates _screen, which the title below and all the rows and buttons are added to or looked
    // up in, so it has to come first.
    setupBackground();
    SetupArt::translate(requirePart<rt::TextField>(_screen, "bigText"), "CREATE_GAME_TITLE");
    if (_showBestMatches) {
        // The data has to be read before the layout, which turns it into rows and then places the
        // buttons under them.
        grabBestMatchInfo();
        updateLayoutWithBestMatches();
    } else {
        // Without the block, best matches get a button of their own. With it, the rows' own
        // buttons lead there, so that button is left out.
        showButtons(availableButtons(true), 210);
    }
}

void CreateGameScreen::setupBackground()
{
    // The callbacks hold the screen weakly: a subscription owned by the screen would otherwise
    // keep it alive, and a late call finds nothing to lock and does nothing.
    std::weak_ptr<CreateGameScreen> weak = weakSelf(this);
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });
    auto background = SetupArt::background(0xE8F0F4);

    _blueHeader = SetupArt::blueHeader("CREATE_GAME_HEADER", weak, [weak] {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });

    _scaleRatio = SetupArt::scaleRatio();
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("CreateGame");
    // The origin of _screen lies on the stage's centre line, so a child is centred by setting its
    // x to minus half its width.
    _screen->setX(UIUtils::stageWidth * 0.5);
    _screen->setY(_blueHeader->height() + 100 * _scaleRatio);
    _screen->setScaleX(_scaleRatio);
    _screen->setScaleY(_scaleRatio);

    // The order of adding is the order of drawing: the background lies at the bottom and the
    // header covers any content that reaches under it.
    addChild(background);
    addChild(_screen);
    addChild(_blueHeader);
}

void CreateGameScreen::grabBestMatchInfo()
{
    PvPController* pvp = PvPController::instance();
    rt::Value info = pvp ? pvp->getBestMatchInfo() : rt::Value::null();
    _suggestedFriendsArray = info.isObject() ? info.get("displayedFriends") : rt::Value::null();
    // Anything but an array, a missing field included, becomes null here, so createBestMatchesList
    // has a single case to check for.
    if (!_suggestedFriendsArray.isArray())
        _suggestedFriendsArray = rt::Value::null();
    // The info names the available best matches by id; their records are the controller's.
    _availableBestMatchesDetails.clear();
    _hasBestMatchesDetails = false;
    if (pvp && pvp->getBestMatches()) {
        _availableBestMatchesDetails = pvp->getAvailableBestMatches();
        _hasBestMatchesDetails = true;
    }
    // The friends are made anew from the raw records, so a repeated arrival does not add them
    // twice.
    _friendsArray.clear();
    rt::Value friends = info.isObject() ? info.get("friendsArray") : rt::Value::null();
    _hasFriendsArray = friends.isArray();
    if (_hasFriendsArray) {
        for (const auto& raw : friends.asArray()->items) {
            auto f = std::make_shared<FacebookFriend>();
            f->fillWithFbData(raw);
            // A record without a Facebook id cannot be matched with a game status. It is kept, but
            // without one.
            if (pvp && !f->id.empty())
                f->fillWithPvpStatusData(pvp->getPvPStatusFromFacebookId(f->id).get());
            _friendsArray.push_back(std::move(f));
        }
    }
}

namespace {
// A row's lower band, hidden on this screen, still counts in its height: what joins the next piece
// is the drawn middle band, or the gap under each row reads as an empty row of its own.
double drawnHeight(const PvpListElement& row)
{
    // If the middle band starts at 10 and is 60 high, the row counts as 70, however far the hidden
    // band below it reaches. Art without a middle band falls back on the full height.
    return row.middleBg ? row.middleBg->y() + row.middleBg->height() : row.height();
}
} // namespace

void CreateGameScreen::updateLayoutWithBestMatches()
{
    auto bigText = requirePart<rt::TextField>(_screen, "bigText");
    // The size is set before the text is measured: the block's place below depends on the height
    // of the smaller text.
    UIUtils::setTextSize(bigText, 25);
    _bestMatchesLayout = rt::Sprite::create();
    auto top = SymbolLibrary::instance().createAs<rt::MovieClip>("BestMatchPlaylistTop");
    requirePart(top, "gameText")->setVisible(false);
    // The heading art comes with an empty title: without one, the block opens on a blank band.
    SetupArt::translate(requirePart<rt::TextField>(top, "textfield"), "BEST_MATCHES");
    // This also fills _rows, which the bottom piece's position is worked out from, so it has to
    // run first.
    auto list = createBestMatchesList();
    auto bottom = SymbolLibrary::instance().createAs<rt::MovieClip>("BestMatchPlaylistBottom");
    _bestMatchesLayout->addChild(top);
    _bestMatchesLayout->addChild(list);
    _bestMatchesLayout->addChild(bottom);
    // The pieces overlap by 3 units so their edges join; the bottom joins the last row's drawn band.
    ScreenLayout::stackDown({top.get(), list.get()}, 0, -3, ScreenLayout::StackBy::Origin);
    // With three rows drawn 80 high, the rows start at 0, 77 and 154, so the list ends at 154 + 80
    // = 234 and the bottom goes 231 below the list's top. Without rows the bottom joins the top
    // piece directly.
    const double listDrawn = _rows.empty() ? 0 : _rows.back()->y() + drawnHeight(*_rows.back());
    bottom->setY(list->y() + listDrawn - 3);

    // The width is right only once all three pieces have been added.
    _bestMatchesLayout->setX(-_bestMatchesLayout->width() * 0.5);
    _bestMatchesLayout->setY(bigText->y() + bigText->textHeight() + 20);
    _screen->addChild(_bestMatchesLayout);
    // Moves the content up from 100 to 15 scaled units under the header, to make room for the
    // block.
    _screen->setY(_blueHeader->height() + 15 * _scaleRatio);
    showButtons(availableButtons(false), _bestMatchesLayout->y() + _bestMatchesLayout->height() + 25);
}

std::vector<CreateGameScreen::ButtonDescriptor> CreateGameScreen::availableButtons(bool withBestMatch) const
{
    // The buttons appear in the order they are added here. The email button depends on no
    // condition, so the result is never empty and showButtons has a first button to take its left
    // edge from.
    std::vector<ButtonDescriptor> buttons;
    IGame* game = IGame::instance();
    // Each step is checked for null before it is used: without a game or a Facebook interface the
    // button is left out.
    if (game && game->facebookInterface() && game->facebookInterface()->isLogIn())
        buttons.push_back(_facebookButton);
    if (GameConstants::isNatterlyOut)
        buttons.push_back(_natterlyButton);
    buttons.push_back(_emailUsernameButton);
    if (withBestMatch)
        buttons.push_back(_bestMatchButton);
    if (game && game->localDiscoveryManager() && game->localDiscoveryManager()->isSupported())
        buttons.push_back(_iOsConnectButton);
    return buttons;
}

std::shared_ptr<rt::Sprite> CreateGameScreen::createBestMatchesList()
{
    auto list = rt::Sprite::create();
    rt::Value entries = _suggestedFriendsArray;
    // Null means no usable suggestions. A player logged in with Facebook then gets an empty list,
    // and anyone else gets three best-match markers in place of one.
    if (entries.isNull()) {
        SessionController* session = SessionController::instance();
        if (session && session->isLoggedInWithFacebook())
            return list;
        // A new array takes the markers, so _suggestedFriendsArray itself stays null.
        entries = rt::Value::newArray();
        const rt::Value marker {std::string(BEST_MATCH_MARKER)};
        for (int i = 0; i < 3; ++i)
            entries.asArray()->push(marker);
    }
    // Markers take the known matches in order. With two matches, three markers give two rows and
    // the third gives none. With no matches, the first marker gives the generic row and the other
    // two give nothing.
    std::size_t bestMatchIndex = 0;
    bool madeBestMatchRow = false;
    double y = 0;
    for (const auto& entry : entries.asArray()->items) {
        std::shared_ptr<PvpListElement> row;
        const std::string id = entry.isNullish() ? std::string() : entry.toString();
        if (id == BEST_MATCH_MARKER) {
            if (bestMatchIndex < _availableBestMatchesDetails.size()) {
                row = createBestMatchDetailsElement(_availableBestMatchesDetails[bestMatchIndex++]);
                madeBestMatchRow = true;
            } else if (!madeBestMatchRow) {
                // One generic row stands for best matches not known yet.
                row = createBestMatchDetailsElement(nullptr);
                madeBestMatchRow = true;
            }
        } else {
            // Any other entry is a friend's id. An id that no loaded friend has gives no row, and
            // the search ends at the first friend that matches.
            for (const auto& f : _friendsArray) {
                if (f->getId() != id)
                    continue;
                if (f->getIsPlayingAgainstUser()) {
                    // The server's list is stale: a fresh one serves the next visit.
                    if (SessionController* session = SessionController::instance())
                        session->fetchDisplayedFriends(true);
                } else {
                    row = createSuggestedFbFriendElement(f);
                }
                break;
            }
        }
        // A skipped entry leaves y as it was, so there is no gap where its row would have been.
        if (!row)
            continue;
        row->setY(y);
        list->addChild(row);
        // The order here is the order on screen: the layout takes the last entry as the lowest
        // row, and rowOfTarget searches this list for the row that was tapped.
        _rows.push_back(row);
        y += drawnHeight(*row) - 3;
    }
    return list;
}

std::shared_ptr<PvpListElement> CreateGameScreen::createBestMatchDetailsElement(
    const std::shared_ptr<OpponentDetails>& oppDetail)
{
    auto row = SymbolLibrary::instance().createAs<PvpListElement>("PvpListElement");
    // Without details this builds the generic row. The state has to be set before updateState
    // below, which shows the frame that belongs to it.
    row->currentState = PvpListElement::BEST_MATCHES_STATE;
    std::weak_ptr<CreateGameScreen> weak = weakSelf(this);
    if (row->action) {
        // Taps on the caption count as taps on the button itself.
        row->action->setMouseChildren(false);
        row->action->addEventListener(rt::MouseEvent::CLICK, this, &CreateGameScreen::onSeeMoreRandomChallenges);
        SetupArt::translate(row->action->textfield, "SEE_MORE_BTN");
    }
    // Entered before the row is filled, because filling it may call onBestMatchesAdded at once,
    // and that looks the details up here. A null entry marks the generic row.
    _rowDetails[row.get()] = oppDetail;
    hideGameMarks(*row);
    if (oppDetail)
        fillBestMatchElement(row, oppDetail);
    else if (row->friendsPicture)
        row->friendsPicture->setVisible(false);
    // The row gets only the opponent's id, or null; the full details stay in the map.
    row->oppDetail
        = oppDetail && oppDetail->getOpponentId() ? rt::Value(*oppDetail->getOpponentId()) : rt::Value::null();
    // The row owns this listener. A shared pointer to the row inside it would be a cycle, and the
    // row would never be freed.
    std::weak_ptr<PvpListElement> weakRow = row;
    row->addEventListener("NEW_BEST_MATCH_ADDED", weak, [weak, weakRow] {
        auto self = weak.lock();
        auto r = weakRow.lock();
        if (self && r)
            self->onBestMatchesAdded(r);
    });
    row->updateState();
    // The star belongs to the best-match frame the state has just shown: placed before, it would
    // be the previous frame's.
    if (row->friendsPicture && !row->friendsPicture->visible())
        placeStarOnPicture(*row);
    row->setCacheAsBitmap(true);
    return row;
}

void CreateGameScreen::fillBestMatchElement(
    const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<OpponentDetails>& details)
{
    if (row->friendsPicture) {
        row->friendsPicture->setMouseEnabled(false);
        row->friendsPicture->setFilters({});
    }
    IGame* game = IGame::instance();
    const bool vip = game && game->isCurrentUserVip();
    if (vip) {
        // Only VIP players see a best match's face.
        if (details->getFacebookId() && !details->getFacebookId()->empty())
            PictureManager::loadOtherUserPicture(*details->getFacebookId(), {}, UIUtils::loadPicture(70),
                SetupArt::pictureHolder(row->friendsPicture), false);
    } else if (row->friendsPicture) {
        row->friendsPicture->setVisible(false);
    }
    // The name has to be stored before the call below, which copies it into the text field.
    row->friendsNameString = details->getName().value_or("");
    // A row whose art already stands on the best-match frame is filled right away. For any other
    // row, the NEW_BEST_MATCH_ADDED listener does it.
    if (row->currentLabel().value_or("") == "bestMatch")
        onBestMatchesAdded(row);
}

void CreateGameScreen::onBestMatchesAdded(const std::shared_ptr<PvpListElement>& element)
{
    if (!element)
        return;
    // This may run more than once for the same row, directly and through its event. Each run sets
    // the same texts, so repeating it does no harm. A row without details gets a general
    // description in place of a name.
    if (!detailsOf(element.get())) {
        SetupArt::translate(element->upperTextfield, "BEST_MATCHES_UPPER_DESCRIPTION");
    } else {
        IGame* game = IGame::instance();
        // A VIP player sees the match's face, so the star is not needed on a row with details.
        if (game && game->isCurrentUserVip() && element->bestMatchIcon)
            element->bestMatchIcon->setVisible(false);
        if (element->upperTextfield) {
            FontManager::setFormatedText(element->upperTextfield, element->friendsNameString.value_or(""));
            // Cut to fit only after the text is set, since the cut works on what the field holds.
            UIUtils::truncate(element->upperTextfield);
        }
    }
    SetupArt::translate(element->lowerTextfield, "BEST_MATCHES_LOWER_DESCRIPTION");
}

std::shared_ptr<PvpListElement> CreateGameScreen::createSuggestedFbFriendElement(
    const std::shared_ptr<FacebookFriend>& fbFriend)
{
    auto row = SymbolLibrary::instance().createAs<PvpListElement>("PvpListElement");
    row->currentState = PvpListElement::FB_CHALLENGE_STATE;
    // The name is set before updateState runs, because the NEW_FB_OPPONENT_ADDED handler writes it
    // into the row's field.
    row->friendsNameString = fbFriend->getPlayingName();
    row->friend_ = rt::Value(fbFriend->getId());
    // This entry is how a tap on the row's button finds the friend to challenge.
    _rowFriends[row.get()] = fbFriend;
    if (row->friendsPicture) {
        row->friendsPicture->setMouseEnabled(false);
        row->friendsPicture->setFilters({});
    }
    hideGameMarks(*row);
    // Without an id there is no picture to ask for, and the row keeps the picture its art came
    // with.
    if (!fbFriend->getId().empty())
        PictureManager::loadOtherUserPicture(
            fbFriend->getId(), {}, UIUtils::loadPicture(70), SetupArt::pictureHolder(row->friendsPicture), false);
    if (row->action) {
        row->action->setMouseChildren(false);
        row->action->addEventListener(rt::MouseEvent::CLICK, this, &CreateGameScreen::onFbActionClicked);
        SetupArt::translate(row->action->textfield, "CHALLENGE_BTN");
    }
    std::weak_ptr<CreateGameScreen> weak = weakSelf(this);
    std::weak_ptr<PvpListElement> weakRow = row;
    row->addEventListener("NEW_FB_OPPONENT_ADDED", weak, [weak, weakRow] {
        auto self = weak.lock();
        auto r = weakRow.lock();
        if (self && r)
            self->onNewFbChallengeAdded(r);
    });
    row->updateState();
    row->setCacheAsBitmap(true);
    return row;
}

// The loop goes over the addresses of the row's fields, as any of these parts may be missing from
// the art; a null one is skipped.
void CreateGameScreen::hideGameMarks(PvpListElement& row)
{
    // The row's art is the home list's: its unread, chat, online, VIP and game-status marks
    // describe a running game, and a suggestion has none.
    for (auto* mark : {&row.messageIndicator, &row.chatIndicator, &row.status, &row.vip, &row.flavorStatus})
        if (*mark)
            (*mark)->setVisible(false);
}

void CreateGameScreen::placeStarOnPicture(PvpListElement& row)
{
    // Without a face to show, the best-match star stands where the face would be.
    if (!row.bestMatchIcon || !row.friendsPicture)
        return;
    // The bounds are taken in the row's coordinates, the ones the star is placed in. For a face 70
    // by 70 at (10, 5) the side is 56 and the margin (70 - 56) / 2 = 7, so the star goes to (17,
    // 12). The shorter side of the face counts, so the star stays square and inside it.
    const rt::Rectangle face = row.friendsPicture->getBounds(&row);
    const double side = std::min(face.width, face.height) * 0.8;
    row.bestMatchIcon->setWidth(side);
    row.bestMatchIcon->setHeight(side);
    row.bestMatchIcon->setX(face.x + (face.width - side) * 0.5);
    row.bestMatchIcon->setY(face.y + (face.height - side) * 0.5);
}

void CreateGameScreen::onNewFbChallengeAdded(const std::shared_ptr<PvpListElement>& element)
{
    // A suggested friend has no score against the player yet, so the score field carries a fixed
    // line of text.
    SetupArt::translate(element->friendsScore, "IM_PLAYING_LABEL");
    if (element->friendsName)
        FontManager::setFormatedText(element->friendsName, element->friendsNameString.value_or(""));
}

void CreateGameScreen::showButtons(const std::vector<ButtonDescriptor>& buttons, double y)
{
    double x = 0;
    double nextY = y;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Three buttons get the top, middle and bottom art in turn. The first test wins, so a
        // single button gets the top art.
        const char* kind
            = i == 0 ? "ListButtonTop" : (i + 1 == buttons.size() ? "ListButtonBottom" : "ListButtonMiddle");
        auto button = SymbolLibrary::instance().createAs<rt::MovieClip>(kind);
        // The left edge comes from the first button and serves them all, so buttons whose art
        // differs in width still line up.
        if (i == 0)
            x = -button->width() * 0.5;
        button->setX(x);
        button->setY(nextY);
        // Measured before the icon and the caption go in, so that neither can stretch the distance
        // to the next button.
        nextY += button->height();
        setIcon(button, SymbolLibrary::instance().create(buttons[i].iconClass));
        FontManager::setFormatedText(requirePart<rt::TextField>(button, "textfield"), buttons[i].text);
        button->addEventListener(rt::MouseEvent::CLICK, this, buttons[i].listener);
        _screen->addChild(button);
        _listButtons.push_back(button);
    }
}

void CreateGameScreen::setIcon(
    const std::shared_ptr<rt::MovieClip>& button, const std::shared_ptr<rt::DisplayObject>& icon)
{
    auto placeholder = requirePart(button, "icon");
    // If the symbol has no art, the placeholder stays visible. Otherwise it only marks the spot
    // where the icon goes.
    if (!icon)
        return;
    placeholder->setVisible(false);
    icon->setX(placeholder->x());
    icon->setY(placeholder->y());
    // Added last, so the icon is drawn above the button's own art.
    button->addChild(icon);
}

std::shared_ptr<PvpListElement> CreateGameScreen::rowOfTarget(rt::Event& event) const
{
    // The current target is the object the listener was added to, here a row's action button,
    // whichever part of it was tapped. A button that belongs to no row gives null, which the
    // callers handle.
    const rt::EventDispatcher* target = event.currentTarget();
    for (const auto& row : _rows)
        if (target && row->action && target == row->action.get())
            return row;
    return nullptr;
}

std::shared_ptr<OpponentDetails> CreateGameScreen::detailsOf(const PvpListElement* row) const
{
    auto found = _rowDetails.find(row);
    // Null has two meanings: the row is not in the map, or it is the generic row. Callers treat
    // both as no particular match.
    return found == _rowDetails.end() ? nullptr : found->second;
}

void CreateGameScreen::onFacebookClick(rt::Event&)
{
    SetupArt::playClickSound();
    if (SessionController* session = SessionController::instance())
        session->showFriendList();
}

void CreateGameScreen::onNatterlyClick(rt::Event&)
{
    // The check comes before the sound and the screen change, so a refused tap gets neither from
    // this handler.
    if (!SetupArt::canStartNewChallenge(false))
        return;
    SetupArt::playClickSound();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showNatterlyFriendsList();
}

void CreateGameScreen::onEmailUsernameClick(rt::Event&)
{
    if (!SetupArt::canStartNewChallenge(false))
        return;
    SetupArt::playClickSound();
    if (SettingsController* settings = SettingsController::instance())
        settings->showEmailUsernameInputScreen();
}

void CreateGameScreen::onBestMatchClick(rt::Event&)
{
    if (!SetupArt::canStartNewChallenge(false))
        return;
    SetupArt::playClickSound();
    // Null asks for the best matches without choosing one of them.
    if (PvPController* pvp = PvPController::instance())
        pvp->showBestMatchesScreen(nullptr, "CreateGamePage");
}

void CreateGameScreen::onIOSConnectClick(rt::Event&)
{
    if (!SetupArt::canStartNewChallenge(false))
        return;
    SetupArt::playClickSound();
    if (PvPController* pvp = PvPController::instance())
        pvp->showLocalMatchScreen();
}

void CreateGameScreen::onSeeMoreRandomChallenges(rt::Event& event)
{
    if (!SetupArt::canStartNewChallenge(false))
        return;
    SetupArt::playClickSound();
    auto row = rowOfTarget(event);
    if (PvPController* pvp = PvPController::instance())
        pvp->showBestMatchesScreen(row ? detailsOf(row.get()) : nullptr, "CreateGamePage");
}

void CreateGameScreen::onFbActionClicked(rt::Event& event)
{
    auto row = rowOfTarget(event);
    // A missing row and a row without a friend both end at end(), so the single test below covers
    // them. It also comes before the check for a new challenge, which is asked only for a real
    // friend.
    auto found = row ? _rowFriends.find(row.get()) : _rowFriends.end();
    if (found == _rowFriends.end() || !found->second)
        return;
    if (!SetupArt::canStartNewChallenge(true))
        return;
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithSuggestedFacebookFriend(*found->second);
}

void CreateGameScreen::onBackButtonClick()
{
    // Both the back key and the header's button lead here. Each locks its weak pointer for the
    // length of the call, so the screen lives until the event is logged even if showMainScreen
    // lets go of it.
    SetupArt::playClickSound();
    IGame* game = IGame::instance();
    if (!game)
        return;
    game->showMainScreen();
    game->logEvent("Create Pvp Cancel", rt::Value::null());
}

} // namespace brimble
