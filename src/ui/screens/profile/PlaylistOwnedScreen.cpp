#include "ui/screens/profile/PlaylistOwnedScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/ToggleButton.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/text/LocaleCompare.h"
#include "ui/MobileUIUtils.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>

namespace brimble {

namespace {

constexpr const char* TIMED_EVENT = "Show Profile Playlists";

std::string nameOf(const Genre& genre)
{
    return genre.getName().value_or("");
}

// The three orders; ties keep the order the playlists came in.
bool activeFirst(const std::shared_ptr<Genre>& a, const std::shared_ptr<Genre>& b)
{
    if (a->isActivated() != b->isActivated())
        return a->isActivated();
    return rt::localeCompare(nameOf(*a), nameOf(*b)) < 0;
}
bool mostMastered(const std::shared_ptr<Genre>& a, const std::shared_ptr<Genre>& b)
{
    return a->getXp() > b->getXp();
}
bool mostSent(const std::shared_ptr<Genre>& a, const std::shared_ptr<Genre>& b)
{
    return a->getSentNumber() > b->getSentNumber();
}

struct Tab {
    const char* name;
    const char* state;
    const char* key;
};
constexpr Tab TABS[] {{"activeTab", PlaylistOwnedScreen::ACTIVE_STATE, "PLAYLIST_ACTIVATED"},
    {"masteredTab", PlaylistOwnedScreen::MASTERED_STATE, "MASTERED_TAB"},
    {"sentTab", PlaylistOwnedScreen::SENT_STATE, "SENT_TAB"}};

} // namespace

RT_DISPLAY_CLASS_INFO(PlaylistOwnedScreen, PlaylistOwnedScreen::QUALIFIED_NAME)

std::shared_ptr<PlaylistOwnedScreen> PlaylistOwnedScreen::create()
{
    return std::shared_ptr<PlaylistOwnedScreen>(new PlaylistOwnedScreen());
}

void PlaylistOwnedScreen::onArrive()
{
    std::weak_ptr<PlaylistOwnedScreen> weak = std::static_pointer_cast<PlaylistOwnedScreen>(sharedDisplayObject());
    if (!_alreadyDrawn) {
        auto page = ProfilePageParts::addPage(*this, "PLAYLISTS_OWNED_LABEL", false);
        _header = page.header;
        _scrollableContent = page.scrollableContent;
        requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto s = weak.lock())
                s->back();
        });
        _contentTop = SymbolLibrary::instance().createAs<rt::MovieClip>("PlaylistOwnedTop");
        _contentTop->setX(UIUtils::DEFAULT_WIDTH / 2);
        _contentTop->setY(10);
        _scrollableContent->addChild(_contentTop);
        setupContent();
        _alreadyDrawn = true;
    }
    _scrollController = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
    ProfilePageParts::showPage(
        _subscriptions, [this] { back(); }, TIMED_EVENT);
}

void PlaylistOwnedScreen::setupContent()
{
    _content = rt::Sprite::create();
    _content->setX(_contentTop->x() - _contentTop->width() / 2);
    ScreenLayout::stackDown({_contentTop.get(), _content.get()}, _contentTop->y(), 0, ScreenLayout::StackBy::Origin);
    _scrollableContent->addChild(_content);
    std::weak_ptr<PlaylistOwnedScreen> weak = std::static_pointer_cast<PlaylistOwnedScreen>(sharedDisplayObject());
    for (const Tab& tab : TABS) {
        auto button = requirePart<ToggleButton>(_contentTop, tab.name);
        button->addEventListener(rt::MouseEvent::CLICK, weak, [weak, state = tab.state] {
            if (auto s = weak.lock())
                s->selectTab(state);
        });
        button->setMouseChildren(false);
        TranslationManager::setText(requirePart<rt::TextField>(button, "textfield"), tab.key);
    }
    refreshPlaylists();
}

void PlaylistOwnedScreen::refreshPlaylists()
{
    _playlists.clear();
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    if (user && user->getGenres())
        for (const auto& genre : *user->getGenres())
            if (genre)
                _playlists.push_back(genre);
    if (_content)
        render();
}

void PlaylistOwnedScreen::selectTab(const char* state)
{
    ScreenArt::playClick();
    _currentState = state;
    render();
}

void PlaylistOwnedScreen::render()
{
    renderTabs();
    _sorted = _playlists;
    auto order = _currentState == MASTERED_STATE ? &mostMastered
        : _currentState == SENT_STATE            ? &mostSent
                                                 : &activeFirst;
    std::stable_sort(_sorted.begin(), _sorted.end(), order);
    _content->removeChildren();
    _rows.clear();
    for (std::size_t i = 0; i < _sorted.size(); ++i) {
        // The last row closes the panel with its rounded bottom.
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>(
            i + 1 == _sorted.size() ? "PlaylistOwnedItemBottom" : "PlaylistOwnedItemBordered");
        if (!row)
            continue;
        row->setY(static_cast<double>(i) * ITEM_HEIGHT);
        fillRow(row, *_sorted[i]);
        _content->addChild(row);
        _rows.push_back(row);
    }
}

void PlaylistOwnedScreen::renderTabs()
{
    for (const Tab& tab : TABS) {
        auto button = requirePart<ToggleButton>(_contentTop, tab.name);
        if (_currentState == tab.state)
            button->select();
        else
            button->unselect();
    }
}

void PlaylistOwnedScreen::fillRow(const std::shared_ptr<rt::MovieClip>& row, const Genre& genre)
{
    requirePart<rt::TextField>(row, "playlistName")->setText(nameOf(genre));
    requirePart<rt::TextField>(row, "sentNumber")->setText(std::to_string(genre.getSentNumber()));
    TranslationManager::setText(requirePart<rt::TextField>(row, "sentTextfield"), "PLAYLIST_SENT_TEXT",
        rt::Value::object({{"value", genre.getSentNumber()}}));
    requirePart(row, "activeLight")->setVisible(genre.isActivated());
    MasteryItem mastery = MasteryManager::getMasteryFromXp(genre.getXp());
    requirePart<MasteryMeter>(row, "stars")->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
}

void PlaylistOwnedScreen::back()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void PlaylistOwnedScreen::onLeave()
{
    if (_scrollController) {
        _scrollController->removeScrollControll();
        _scrollController = nullptr;
    }
}

} // namespace brimble
