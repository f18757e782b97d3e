/*
 * Rebuilds the whole page from the controllers' present state whenever init() runs: on arrival and
 * again after a shuffle paid with a power-up. init() lays down header and column, createContent()
 * chooses a gap and stacks the rows downwards, and resetScroller() attaches scrolling to the
 * finished column, so they must run in that order. A tap on a playlist row ends in a dispatch of
 * QuizController::userHasPickedAPlaylist, with ShopController's playlist to try set or cleared
 * first. The bottom button may leave for a power-up request and come back through
 * onPowerUpsBought().
 */
#include "ui/screens/setup/PickAPlaylistScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BaseGenreButton.h"
#include "art/widgets/PowerUpCount.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "ui/GeneratedPicture.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/setup/PickAPlaylistListItem.h"
#include "ui/screens/setup/SetupArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>

namespace brimble {

namespace {

std::shared_ptr<rt::MovieClip> symbol(std::string_view name)
{
    return SymbolLibrary::instance().createAs<rt::MovieClip>(name);
}

// Wraps a name and an id as a playlist of type "free", whatever its source was. A missing name or
// id goes in as null, not as an empty string. The type matters later:
// startQuizWithFeaturedPlaylist() records only "free" picks as tried.
std::shared_ptr<FeaturedPlaylist> freeTrialOf(
    const std::optional<std::string>& name, const std::optional<std::string>& id)
{
    return std::make_shared<FeaturedPlaylist>(rt::Value::object({{"type", "free"},
        {"name", name ? rt::Value(*name) : rt::Value::null()}, {"id", id ? rt::Value(*id) : rt::Value::null()}}));
}

} // namespace

RT_DISPLAY_CLASS_INFO(PickAPlaylistScreen, "ui.screens.home::PickAPlaylistScreen")

std::shared_ptr<PickAPlaylistScreen> PickAPlaylistScreen::create()
{
    return std::shared_ptr<PickAPlaylistScreen>(new PickAPlaylistScreen());
}

void PickAPlaylistScreen::registerScreen(ScreenRegistry& registry)
{
    // QUALIFIED_NAME views a string literal, so data() ends in a null character, which a
    // string_view in general does not promise.
    rt::displayClassInfo(QUALIFIED_NAME.data());
    registry.PickAPlaylistScreen.factory = []() -> std::shared_ptr<rt::Sprite> { return create(); };
}

PickAPlaylistScreen::PickAPlaylistScreen()
    : _bgContainer(rt::Sprite::create())
{
}

// onLeave() drops the scroller on the usual way out; this covers a screen destroyed while it still
// holds one.
PickAPlaylistScreen::~PickAPlaylistScreen()
{
    if (_scroller)
        _scroller->removeScrollControll();
}

void PickAPlaylistScreen::onArrive()
{
    // The art shows no back button here, but the phone's back key still leaves the choice, as it
    // leaves every other page: held for the stay, not for each rebuild after a shuffle.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { back(); });
    init();
}

void PickAPlaylistScreen::back()
{
    IGame* game = IGame::instance();
    const auto screens = game ? game->screenManager() : nullptr;
    if (!screens)
        return;
    // One step back when the history holds the screen the game was set up from; a pick reached
    // with nothing under it (a pushed challenge, the next challenge after a round) leads home.
    const auto self = sharedDisplayObject();
    // self was taken before this call and keeps the screen alive across it, so the comparison
    // below has a valid object even if the manager lets go of this one. An unchanged current
    // screen is the sign that there was nothing to go back to.
    screens->showPreviousScreen();
    if (screens->getCurrentScreen() == self)
        game->showMainScreen();
}

// Undoes what the build attached beyond the screen itself: the counters and the scroller. The
// clips and rows stay as they are, and the next onArrive() replaces them through init().
void PickAPlaylistScreen::onLeave()
{
    _counters.release();
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller.reset();
    }
}

// Empties the display list first, so it can run repeatedly on one screen. The order of addChild is
// the drawing order: background, column, header, then the blur and the bottom button from
// createContent(), so that rows scroll beneath the header and the bottom area.
void PickAPlaylistScreen::init()
{
    // A rebuild after a shuffle drops the old header and button, and their counters with them.
    _counters.release();
    while (numChildren() > 0)
        removeChildAt(0);
    // The background is made once in the constructor and outlives the removal above through its
    // member; the other children are made anew.
    addChild(_bgContainer);
    // The page is laid out in design units, DEFAULT_WIDTH wide, and scaled as a whole to the
    // stage. At a scale of 2, an x of 20 lands 40 stage units from the left edge.
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    setScaleX(s);
    setScaleY(s);

    _content = rt::Sprite::create();
    addChild(_content);

    _header = symbol("shopHeader");
    for (const char* hidden : {"search", "flags", "back"})
        requirePart(_header, hidden)->setVisible(false);
    {
        auto add = requirePart<rt::InteractiveObject>(_header, "coins.addButton");
        add->setVisible(false);
        add->setMouseEnabled(false);
    }
    auto cash = requirePart<rt::TextField>(_header, "coins.cashValue");
    cash->setWidth(149);
    addChild(_header);
    // The coin display follows the player's coins while the header is on the stage.
    _counters.enrol(cash, &CashAmountUIManager::addInstance, &CashAmountUIManager::removeInstance);

    // Must come before createContent(), since rowGap() takes the column's y as the height already
    // used up by the header.
    _content->setY(_header->height());
    createContent();
    resetScroller();
}

// Estimates with a provisional gap of 20 where the column would end, and compares that with the
// lowest usable y, 45 units into the blur. Take h 960, contentY 100, blur 145, header 60, buttons
// 100 and 3 rows: lowest is 860, a is 540, b is 720, and 820 still fits, so the gap is 30. With h
// 900 lowest is 800, b fits but 820 does not, giving 20. With h 800 lowest is 700, b is past it,
// and the gap falls to 10.
double PickAPlaylistScreen::rowGap(
    double h, double contentY, double blurHeight, double headerHeight, double buttonHeight, int rows)
{
    const double lowest = h - blurHeight + 45;
    const double a = contentY + 20 + headerHeight + rows * (buttonHeight + 20);
    const double b = contentY + 20 + 2 * headerHeight + (rows + 1) * (buttonHeight + 20);
    if (a > lowest || b > lowest)
        return 10;
    return b + buttonHeight < lowest ? 30 : 20;
}

// Puts the row at y and moves y on to the next free spot, so the order of calls is the order on
// the page and in _rows. _gap must be chosen before the first call. A row 120 high placed at 100
// with a gap of 20 leaves y at 240.
void PickAPlaylistScreen::placeRow(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& kind, double& y)
{
    clip->setX(20);
    clip->setY(y);
    _content->addChild(clip);
    _rows.push_back({clip, kind});
    y += clip->height() + _gap;
}

// The actions passed in capture a plain this, which does not keep the screen alive. The weak
// pointer is therefore tested before the action runs, and a click that comes after the screen has
// gone does nothing.
void PickAPlaylistScreen::onClick(const std::shared_ptr<rt::DisplayObject>& clip, std::function<void()> action)
{
    std::weak_ptr<PickAPlaylistScreen> weak = weakSelf(this);
    clip->addEventListener(rt::MouseEvent::CLICK, weak, [weak, action = std::move(action)] {
        if (weak.lock())
            action();
    });
}

// Prefers the picture the shop catalogue lists for this id. Without a shop, an entry or a picture
// address it draws a cover from the id instead, provided the id is not empty and pic is a
// container that can take a child.
void PickAPlaylistScreen::loadFeaturedCover(const std::string& id, const std::shared_ptr<rt::DisplayObject>& pic)
{
    MusicShopController* shop = MusicShopController::instance();
    auto playlist = shop ? shop->getPlaylistById(id) : nullptr;
    if (playlist && playlist->picUrl()) {
        PictureManager::loadShopImage(*playlist->picUrl(), UIUtils::loadPicture(100), pic, false);
        return;
    }
    // A featured playlist the catalogue does not hold still shows a cover: its own, drawn from its id.
    if (auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pic); holder && !id.empty())
        holder->addChild(rt::Bitmap::create(GeneratedPicture::cover(id, 100), "auto", true));
}

// Stacks title, offered playlists, featured row, shop row and new releases with one running y,
// then adds the fixed bottom area. It expects an empty _content already placed below the header,
// and leaves _blur ready for resetScroller().
void PickAPlaylistScreen::createContent()
{
    _rows.clear();
    QuizController* quiz = QuizController::instance();
    // A copy of the controller's list, so that dropping null entries below leaves the original
    // alone. It also keeps the ids sent along with a pick equal to those this page was built from.
    _currentGenres
        = quiz && quiz->getShuffledGenres() ? *quiz->getShuffledGenres() : std::vector<std::shared_ptr<Genre>> {};
    std::erase(_currentGenres, nullptr);

    auto title = symbol("pickHeader");
    SetupArt::translate(requirePart<rt::TextField>(title, "headerText"), "PLAYLIST_TITLE");
    _blur = symbol("blurrySeparator");
    const double headerHeight = title->height();
    // This button is made only to be measured and never joins the display list; its height is
    // needed before the real rows exist.
    const double buttonHeight = symbol("genreButton_iPhone4")->height();

    auto featured = quiz ? quiz->getFeaturedPlaylist() : nullptr;
    // The featured playlist is left out when its id occurs anywhere in the shuffled list, also
    // past the rows on show. A missing id counts as an empty one on both sides of the comparison.
    const bool showFeatured = featured && !isInArray(_currentGenres, featured->getId().value_or(""));
    // Only a free, chosen or sponsored playlist makes a featured row; the gap counts the rows shown.
    const bool featuredRow = showFeatured
        && (featured->getType() == "free" || featured->getType() == "chosen" || featured->getType() == "sponsored");
    const int rows = featuredRow ? 4 : 3;
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    // Turns the stage height back into design units, because everything below is placed inside the
    // scaled screen. A stage 1920 high at a scale of 2 gives 960.
    const double h = UIUtils::stageHeight / s;
    _gap = rowGap(h, _content->y(), _blur->height(), headerHeight, buttonHeight, rows);

    title->setX(20);
    title->setY(_gap);
    _content->addChild(title);
    // With a gap of 20 and a title 60 high, the first row starts at 100.
    double y = title->y() + title->height() + _gap;

    const std::size_t offered = std::min<std::size_t>(_currentGenres.size(), MAX_GENRES_DISPLAYED);
    for (std::size_t i = 0; i < offered; ++i) {
        auto genre = _currentGenres[i];
        auto row = PickAPlaylistListItem::create(genre);
        const std::string id = genre->getId().value_or("");
        onClick(row, [this, id] { onClickGenreButton(id); });
        placeRow(row, "genre", y);
    }

    if (showFeatured) {
        const std::string& type = featured->getType();
        if (type == "free" || type == "chosen") {
            auto row = SymbolLibrary::instance().createAs<BaseGenreButton>("freeGenreButton_iPhone4");
            SetupArt::translate(row->freeText, "PICK_PLAYLIST_FREE_TRIAL");
            if (row->text)
                FontManager::setFormatedText(row->text, featured->getName().value_or(""));
            // A chosen playlist is handed on as a free trial.
            auto pick = freeTrialOf(featured->getName(), featured->getId());
            onClick(row, [this, pick] { onClickFeaturedButton(pick); });
            loadFeaturedCover(featured->getId().value_or(""), row->pic);
            placeRow(row, "featured", y);
        } else if (type == "sponsored") {
            auto row = SymbolLibrary::instance().createAs<BaseGenreButton>("sponsoredGenreButtoniPhone4");
            if (row->text)
                FontManager::setFormatedText(row->text, featured->getName().value_or(""));
            if (featured->getSponsorImage())
                PictureManager::loadImage(*featured->getSponsorImage(), UIUtils::loadRectangularPicture(195, 50),
                    row->sponsorLogo, false, true);
            // Handed on unchanged, so its type stays "sponsored" and the pick is not recorded as a
            // tried release.
            onClick(row, [this, featured] { onClickFeaturedButton(featured); });
            loadFeaturedCover(featured->getId().value_or(""), row->pic);
            placeRow(row, "featured", y);
        }
    }

    auto more = symbol("moreButton_iPhone4");
    SetupArt::translate(requirePart<rt::TextField>(more, "textfield"), "MORE_PLAYLISTS");
    MusicShopController* shop = MusicShopController::instance();
    // The number of playlists goes into the text only once the catalogue is loaded; until then a
    // text that takes no number is used.
    if (shop && shop->isCatalogLoaded()) {
        TranslationManager::setText(requirePart<rt::TextField>(more, "subText"), "PLAYLIST_SHOP_BUTTON_SUBTEXT",
            rt::Value::object({{"value", static_cast<double>(shop->playlists().size())}}));
    } else {
        SetupArt::translate(requirePart<rt::TextField>(more, "subText"), "PLAYLIST_SHOP_BUTTON_SUBTEXT_NOTLOADED");
    }
    onClick(more, [this] { onClickShop(); });
    placeRow(more, "shop", y);

    if (GameConstants::showPlaylistTrialsOnPlaylistSelect && shop) {
        IGame* game = IGame::instance();
        auto user = game ? game->getUser() : nullptr;
        bool headed = false;
        for (const auto& playlist : shop->newReleases()) {
            // Releases the user has tried are skipped. Without a user there is no record to ask,
            // so each non-null release is offered.
            if (!playlist || (user && user->hasTriedNewRelease(playlist->id())))
                continue;
            // The heading waits for the first release that passes the filter, so it never stands
            // over an empty list. If A is tried and B and C are not, it is placed once, just
            // before B.
            if (!headed) {
                headed = true;
                auto heading = symbol("pickHeader");
                SetupArt::translate(
                    requirePart<rt::TextField>(heading, "headerText"), "PICK_PLAYLIST_TRY_NEW_RELEASES");
                y += 20;
                heading->setX(20);
                heading->setY(y);
                _content->addChild(heading);
                y += heading->height() + _gap;
            }
            auto row = SymbolLibrary::instance().createAs<BaseGenreButton>("freeGenreButton_iPhone4");
            SetupArt::translate(row->freeText, "PICK_PLAYLIST_FREE_TRIAL");
            if (row->text)
                FontManager::setFormatedText(row->text, playlist->name().value_or(""));
            if (playlist->picUrl())
                PictureManager::loadShopImage(*playlist->picUrl(), UIUtils::loadPicture(100), row->pic, false);
            auto pick = freeTrialOf(playlist->name(), playlist->id());
            onClick(row, [this, pick] { onClickFeaturedButton(pick); });
            placeRow(row, "newRelease", y);
        }
    }

    // The bottom area stays on the screen, under the scrolled column.
    _blur->setWidth(UIUtils::stageWidth / s);
    _blur->setY(h - _blur->height());
    addChild(_blur);
    _pickButton = symbol("differentGenreButtonPickAPlaylist");
    _pickButton->setX(20);
    // Measured up from the bottom edge: on a page 960 high, a button 100 high is placed at 840.
    _pickButton->setY(h - _pickButton->height() - 20);
    SetupArt::translate(requirePart<rt::TextField>(_pickButton, "textfield"),
        shouldDoShuffle() ? "SHUFFLE_PLAYLIST" : "PICK_ANOTHER_PLAYLIST");
    onClick(_pickButton, [this] { onPickAPlaylist(); });
    addChild(_pickButton);
    // The count shows the player's power-ups while the button is on the stage: it takes a count
    // there only.
    std::weak_ptr<PowerUpCount> count = requirePart<PowerUpCount>(_pickButton, "count");
    // The callback holds the count weakly, so being enrolled does not keep the widget of a
    // replaced button alive.
    auto setCount = std::make_shared<PowerUpUIManager::SetCount>([count](unsigned int n) {
        if (auto c = count.lock())
            c->setCount(n);
    });
    _counters.enrol(setCount, &PowerUpUIManager::addSetCountInstance, &PowerUpUIManager::removeSetCountInstance);
}

// Needs the header, column and blur of the current build. The old scroller is detached first
// because after a rebuild it is still bound to the previous column. Off the stage the screen is
// left with no scroller.
void PickAPlaylistScreen::resetScroller()
{
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller.reset();
    }
    if (!stage())
        return;
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _scroller = ScrollController::create();
    _scroller->horizontalScrollingEnabled = false;
    // The viewport is in stage units, hence the factor s, and reaches 45 design units into the
    // blur, in step with rowGap(). With s 2, a header of 100, a blur of 145 and a stage 1920 high,
    // it starts at 200 and is 1520 high.
    rt::Rectangle viewport(0, _header->height() * s, UIUtils::stageWidth,
        UIUtils::stageHeight - (_header->height() + _blur->height() - 45) * s);
    rt::Rectangle contentRect(0, 0, _content->width(), _content->height());
    _scroller->addScrollControll(_content, stage(), viewport, contentRect, -1);
}

bool PickAPlaylistScreen::isPickAPlaylistActive() const
{
    IGame* game = IGame::instance();
    return game && game->isTestEnabled("pickAPlaylist");
}

// False only when the test is on and the current user is a VIP. A missing game counts as the test
// being off, so it gives true. The button's label and its action both ask this method, which keeps
// them in agreement.
bool PickAPlaylistScreen::shouldDoShuffle() const
{
    if (!isPickAPlaylistActive())
        return true;
    IGame* game = IGame::instance();
    return !(game && game->isCurrentUserVip());
}

bool PickAPlaylistScreen::isInArray(const std::vector<std::shared_ptr<Genre>>& array, const std::string& id)
{
    return std::any_of(array.begin(), array.end(),
        [&id](const std::shared_ptr<Genre>& g) { return g && g->getId().value_or("") == id; });
}

std::vector<int> PickAPlaylistScreen::getGenreIds(const std::vector<std::shared_ptr<Genre>>& genres)
{
    return SetupArt::genreIds(genres);
}

void PickAPlaylistScreen::onClickGenreButton(const std::string& id)
{
    SetupArt::playClickSound();
    startQuizWithGenre(id);
}

void PickAPlaylistScreen::onClickFeaturedButton(const std::shared_ptr<FeaturedPlaylist>& featuredPlaylist)
{
    SetupArt::playClickSound();
    startQuizWithFeaturedPlaylist(featuredPlaylist);
}

void PickAPlaylistScreen::onClickShop()
{
    SetupArt::playClickSound();
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop("pickAPlaylist", true);
}

// Clears a playlist left to try from an earlier pick, so that it does not carry over into a round
// with an ordinary playlist. The dispatch carries the ids of the whole shuffled list, not just of
// the rows on show.
void PickAPlaylistScreen::startQuizWithGenre(const std::string& id)
{
    if (ShopController::getPlaylistToTry())
        ShopController::setPlaylistToTry(nullptr);
    QuizController::userHasPickedAPlaylist().dispatch(id, getGenreIds(_currentGenres), nullptr);
}

// fp must not be null. It is stored as the playlist to try before the dispatch, so that a listener
// reading it there finds this pick.
void PickAPlaylistScreen::startQuizWithFeaturedPlaylist(const std::shared_ptr<FeaturedPlaylist>& fp)
{
    ShopController::setPlaylistToTry(fp);
    const std::string id = fp->getId().value_or("");
    // Covers new releases and "chosen" playlists too, since freeTrialOf() gave both the type
    // "free". The id noted here is what the new-release rows are later checked against.
    if (fp->getType() == "free") {
        IGame* game = IGame::instance();
        if (auto user = game ? game->getUser() : nullptr)
            user->addTriedNewRelease(id);
    }
    QuizController::userHasPickedAPlaylist().dispatch(id, getGenreIds(_currentGenres), fp);
}

// Makes sure of a power-up first, then either shuffles or opens the owned playlists. With none
// left it asks the quiz controller for one and returns; the result comes back through
// onPowerUpsBought(), which calls this method a second time.
void PickAPlaylistScreen::onPickAPlaylist()
{
    SetupArt::playClickSound();
    QuizController* quiz = QuizController::instance();
    if (!quiz || quiz->getUserPowerUpsCount() < 1) {
        // On that second pass the flag is set, so a count still below 1 ends the matter here
        // instead of asking again.
        if (_comingFromBuyPowerups || !quiz)
            return;
        _comingFromBuyPowerups = true;
        rt::Value ids = rt::Value::newArray();
        for (int id : getGenreIds(_currentGenres))
            ids.asArray()->push(rt::Value(id));
        std::weak_ptr<PickAPlaylistScreen> weak = weakSelf(this);
        quiz->usePowerUp(rt::Value::object({{"suggestedGenres", ids}}), std::string("Shuffle Playlist"))
            ->onResult([weak] {
                if (auto self = weak.lock())
                    self->onPowerUpsBought();
            });
        return;
    }
    if (shouldDoShuffle()) {
        quiz->shuffleGenres();
        if (InterstitialManager* interstitials = InterstitialManager::instance())
            interstitials->onShuffle();
        quiz->usePowerUp();
        // Runs after the shuffle and the spending, because the rebuild reads the new order from
        // the controller.
        init();
        return;
    }
    IGame* game = IGame::instance();
    ProfileController* profiles = ProfileController::instance();
    if (!game || !profiles)
        return;
    // Shown only after both controllers are known to exist: an earlier return would otherwise
    // leave it up with no request to take it down. Both outcomes below remove it, and neither
    // callback captures this screen, so they work even if it has gone.
    game->showLoadingScreen();
    profiles->fetchProfileDetails(ProfileId::createFromId(game->getUserId()))
        ->onSuccess([](const std::shared_ptr<ProfileDetails>& details) {
            IGame* g = IGame::instance();
            if (!g)
                return;
            g->removeLoadingScreen();
            g->logEvent("Pick a Playlist clicked", rt::Value::object({{"target", "Go to screen"}}));
            if (g->screenManager())
                g->screenManager()->showOwnedPlaylistsScreen(details, true);
        })
        ->onError([] {
            if (IGame* g = IGame::instance())
                g->removeLoadingScreen();
        });
}

// The flag is cleared after the retry, not before. Cleared first, a result that brought no
// power-up would start another request at once.
void PickAPlaylistScreen::onPowerUpsBought()
{
    onPickAPlaylist();
    _comingFromBuyPowerups = false;
}

} // namespace brimble
