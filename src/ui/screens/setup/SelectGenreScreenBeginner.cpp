/*
 * Leads the player through two steps played by one animated clip: first the playlists they own,
 * then a choice among the offered ones. onArrive() builds the first step, and onClickAwesome()
 * plays the clip on; its PICKER_READY and BUBBLE_READY events lead to onGenresCreated() and
 * onBubbleCreated(), because the parts these fill come in during the animation. A shuffle refills
 * the same buttons in place, starting from the text size and position kept from the first fill. A
 * tap on an offered playlist is dispatched through QuizController::userHasPickedAPlaylist.
 */
#include "ui/screens/setup/SelectGenreScreenBeginner.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BaseGenreButton.h"
#include "art/widgets/MasteryMeter.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "ui/GeneratedPicture.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/setup/SetupArt.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Takes the size set on the text's own format, else the one of its default format, else 12.
double sizeOf(const std::shared_ptr<rt::TextField>& text)
{
    return text->getTextFormat().size.value_or(text->defaultTextFormat().size.value_or(12));
}

} // namespace

RT_DISPLAY_CLASS_INFO(SelectGenreScreenBeginner, "ui.screens.home::SelectGenreScreenBeginner")

std::shared_ptr<SelectGenreScreenBeginner> SelectGenreScreenBeginner::create()
{
    return std::shared_ptr<SelectGenreScreenBeginner>(new SelectGenreScreenBeginner());
}

void SelectGenreScreenBeginner::registerScreen(ScreenRegistry& registry)
{
    rt::displayClassInfo(QUALIFIED_NAME.data());
    registry.SelectGenreScreenBeginner.factory = []() -> std::shared_ptr<rt::Sprite> { return create(); };
}

std::shared_ptr<rt::MovieClip> SelectGenreScreenBeginner::playlists() const
{
    return requirePart<rt::MovieClip>(_pickGenreUI, "playlists");
}

std::shared_ptr<rt::MovieClip> SelectGenreScreenBeginner::genreButton(int index) const
{
    // The picker comes in with the list's animation: its buttons are there once it is ready.
    return requirePart<rt::MovieClip>(_pickGenreUI, "playlists.picker.genre" + std::to_string(index));
}

void SelectGenreScreenBeginner::onArrive()
{
    // The page is built once per screen object. A later arrival keeps the clip where its animation
    // stands and adds no second set of listeners.
    if (_pickGenreUI)
        return;
    addChild(SetupArt::background(0xE9F1F5));
    _pickGenreUI = SymbolLibrary::instance().createAs<rt::MovieClip>("PickAGenreBeginner2");
    const double scale = SetupArt::scaleRatio();
    _pickGenreUI->setScaleX(scale);
    _pickGenreUI->setScaleY(scale);
    _pickGenreUI->setX(UIUtils::stageWidth * 0.5);
    addChild(_pickGenreUI);

    std::weak_ptr<SelectGenreScreenBeginner> weak = weakSelf(this);
    {
        auto green = requirePart<rt::MovieClip>(_pickGenreUI, "green");
        auto txt = requirePart<rt::TextField>(green, "txt");
        txt->setMouseEnabled(false);
        SetupArt::translate(txt, "DEFAULT_PLAYLISTS_INTRODUCTION_BUTTON");
        green->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onClickAwesome();
        });
    }

    QuizController* quiz = QuizController::instance();
    _currentGenres
        = quiz && quiz->getShuffledGenres() ? *quiz->getShuffledGenres() : std::vector<std::shared_ptr<Genre>> {};
    std::erase(_currentGenres, nullptr);

    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    std::vector<std::shared_ptr<Genre>> owned;
    if (user && user->getGenres())
        owned = *user->getGenres();
    // Null entries go before counting, so that the number in the title matches the slots filled
    // below.
    std::erase(owned, nullptr);
    const int count = std::min<int>(static_cast<int>(owned.size()), MAX_OWNED_SHOWN);
    // One playlist reads as one ("your first playlist"), not as a count of one.
    const std::string title = TranslationManager::getText(
        count == 1 ? "DEFAULT_PLAYLISTS_INTRODUCTION_TITLE_ONE" : "DEFAULT_PLAYLISTS_INTRODUCTION_TITLE",
        rt::Value::object({{"count", static_cast<double>(count)}}));
    // The break between the two header lines; the blanks around it belong to neither line (a
    // language written without spaces has none).
    const std::string marker = "{newline}";
    const auto at = title.find(marker);
    // Strips blanks at both ends. A text of blanks alone comes out empty: the first erase removes
    // everything, and in the second npos + 1 wraps to 0, which is a valid position in an empty
    // string.
    auto trimmed = [](std::string text) {
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    // "Hello {newline} there" gives "Hello" and "there". Without the marker the whole title
    // becomes the first line and the second is empty.
    const std::string first = trimmed(at == std::string::npos ? title : title.substr(0, at));
    const std::string second = at == std::string::npos ? std::string() : trimmed(title.substr(at + marker.size()));
    auto list = playlists();
    for (const auto& [name, text] : {std::pair {"header1", first}, std::pair {"header2", second}}) {
        auto header = requirePart<rt::TextField>(list, name);
        FontManager::setFormatedText(header, text);
        TranslationManager::adjustLocalizedTextfield(header, true);
    }
    // Goes over all slots of the art, not just the owned playlists, because unused ones have to be
    // blanked as well.
    for (int i = 0; i < MAX_OWNED_SHOWN; ++i) {
        auto name = requirePart<rt::TextField>(list, "name" + std::to_string(i));
        auto holder = requirePart(list, "img" + std::to_string(i));
        if (i < static_cast<int>(owned.size())) {
            FontManager::setFormatedText(name, owned[i]->getName().value_or(""));
            if (owned[i]->getPicUrl())
                PictureManager::loadImage(
                    GameConfig::COVER_ART_DIR_URL() + *owned[i]->getPicUrl(), UIUtils::loadPicture(100), holder);
        } else {
            name->setText("");
            // An empty slot shows nothing: the holder's tile stands in for a cover only while
            // one is on its way.
            holder->setVisible(false);
        }
    }
}

// Each tap plays the clip from "makeSmaller", but the two listeners are added on the first tap
// only. Without the _listening flag, a second tap would make each event run its handler twice.
void SelectGenreScreenBeginner::onClickAwesome()
{
    SetupArt::playClickSound();
    auto list = playlists();
    list->gotoAndPlay("makeSmaller");
    if (_listening)
        return;
    _listening = true;
    std::weak_ptr<SelectGenreScreenBeginner> weak = weakSelf(this);
    list->addEventListener("PICKER_READY", weak, [weak] {
        if (auto self = weak.lock())
            self->onGenresCreated();
    });
    list->addEventListener("BUBBLE_READY", weak, [weak] {
        if (auto self = weak.lock())
            self->onBubbleCreated();
    });
}

// Runs once the picker is ready; before that its buttons cannot be looked up. It attaches the
// click listeners here, and later shuffles only change what the buttons hold. Buttons without a
// playlist are hidden.
void SelectGenreScreenBeginner::onGenresCreated()
{
    auto list = playlists();
    // The confirmation has done its part, and it stands where the picker's shuffle button comes in.
    requirePart(_pickGenreUI, "green")->setVisible(false);
    // The picker's children exist from this frame on.
    {
        auto note = requirePart<rt::MovieClip>(list, "musicNote");
        note->setMouseEnabled(false);
        note->setMouseChildren(false);
    }
    {
        auto shuffle = requirePart<rt::MovieClip>(list, "shuffle");
        shuffle->setMouseChildren(false);
        std::weak_ptr<SelectGenreScreenBeginner> weak = weakSelf(this);
        shuffle->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onClickShuffle();
        });
        SetupArt::translate(requirePart<rt::TextField>(shuffle, "txt"), "SHUFFLE_PLAYLIST");
    }
    SetupArt::translate(requirePart<rt::TextField>(list, "picker.headerText"), "PLAYLIST_TITLE");
    // Starts above any real text size so that the first fitted size replaces it. Fits of 34, 28
    // and 31 leave 28 for normalizeFonts().
    _minFont = 1000;
    const int n = std::min<int>(MAX_GENRES_DISPLAYED, static_cast<int>(_currentGenres.size()));
    for (int i = 0; i < n; ++i) {
        auto button = genreButton(i);
        std::weak_ptr<SelectGenreScreenBeginner> weak = weakSelf(this);
        // Weak, because the listener is stored on the button itself: a strong pointer there would
        // make the button keep itself alive.
        std::weak_ptr<rt::MovieClip> weakButton = button;
        button->addEventListener(rt::MouseEvent::CLICK, weak, [weak, weakButton] {
            auto self = weak.lock();
            auto b = weakButton.lock();
            if (self && b)
                self->onGenreClicked(b);
        });
        fillGenreButton(i, false);
    }
    for (int i = n; i < MAX_GENRES_DISPLAYED; ++i)
        genreButton(i)->setVisible(false);
    normalizeFonts();
}

// Puts the playlist at this index of _currentGenres into the button of the same index; the index
// must lie inside the list. The first fill passes false and records the untouched text layout,
// while a refill passes true and restores it before setting the new name.
void SelectGenreScreenBeginner::fillGenreButton(int index, bool restoreInitial)
{
    auto button = std::dynamic_pointer_cast<BaseGenreButton>(genreButton(index));
    if (!button || !button->text)
        return;
    const auto& genre = _currentGenres[static_cast<std::size_t>(index)];
    // normalizeFonts() has shrunk and moved the text since the first fill. Without this reset the
    // next fit would start from the shrunken size, and a short name after a long one could not
    // grow back.
    if (restoreInitial) {
        UIUtils::setTextSize(button->text, static_cast<int>(_initialGenreTextSize));
        button->text->setY(_initialGenreTextY);
    }
    FontManager::setFormatedText(button->text, genre->getName().value_or(""));
    if (restoreInitial)
        FontManager::setFormatedText(requirePart<rt::TextField>(button, "overText"), genre->getName().value_or(""));
    // onGenreClicked() reads the id from here, so the listener attached once reports whichever
    // playlist the button holds now.
    button->genreId = genre->getId();
    // The tile shows the playlist by its drawn cover: one id, one picture, on every shuffle.
    if (button->pic) {
        // The cover of the previous playlist has to go first, or each shuffle would lay one more
        // picture on top.
        button->pic->removeChildren();
        constexpr int side = 90;
        auto cover
            = rt::Bitmap::create(GeneratedPicture::cover(genre->getId().value_or(genre->getName().value_or("")), side));
        cover->setX(std::trunc((button->pic->width() - side) / 2));
        button->pic->addChild(cover);
    }
    button->setMouseEnabled(true);
    button->setMouseChildren(false);
    button->setVisible(true);
    if (button->stars) {
        MasteryItem mastery = MasteryManager::getMasteryFromXp(genre->getXp());
        button->stars->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
    }
    // Taken before the fitting below can change the text. One size and one y serve all the
    // buttons, which relies on their sharing one text layout.
    if (!restoreInitial) {
        _initialGenreTextSize = sizeOf(button->text);
        _initialGenreTextY = button->text->y();
    }
    const int fitted = rt::toInt32(UIUtils::autosizeReturnSize(button->text).toNumber());
    // Keeps the smallest fit so far, but not below _fixedMinimumFont. With a floor of 20, fits of
    // 30, 16 and 25 give 30, then 20, then 20.
    _minFont = std::max(_fixedMinimumFont, std::min(fitted, _minFont));
}

// Gives the buttons one common size, the smallest that any of them needed, so it must run after
// the last fill. Text is centred again because a changed size changes its height.
void SelectGenreScreenBeginner::normalizeFonts()
{
    for (int i = 0; i < MAX_GENRES_DISPLAYED; ++i) {
        auto button = std::dynamic_pointer_cast<BaseGenreButton>(genreButton(i));
        if (!button || !button->text)
            continue;
        UIUtils::setTextSize(button->text, _minFont);
        UIUtils::verticalCenterTextfield(button->text);
    }
}

// Refills after a shuffle. _minFont starts over, since the old names no longer count, and
// fillGenreButton() shows again a button that an earlier, shorter list had hidden.
void SelectGenreScreenBeginner::refreshGenreList()
{
    _minFont = 1000;
    const int n = std::min<int>(MAX_GENRES_DISPLAYED, static_cast<int>(_currentGenres.size()));
    for (int i = 0; i < n; ++i)
        fillGenreButton(i, true);
    for (int i = n; i < MAX_GENRES_DISPLAYED; ++i)
        genreButton(i)->setVisible(false);
    normalizeFonts();
}

// Takes the new order from the controller and refills the buttons. Without a controller the
// present list is simply drawn again.
void SelectGenreScreenBeginner::onClickShuffle()
{
    SetupArt::playClickSound();
    if (QuizController* quiz = QuizController::instance()) {
        quiz->shuffleGenres();
        _currentGenres
            = quiz->getShuffledGenres() ? *quiz->getShuffledGenres() : std::vector<std::shared_ptr<Genre>> {};
        std::erase(_currentGenres, nullptr);
    }
    refreshGenreList();
    // Only the first shuffle moves the animation on and centres the new bubble text. _hasShuffled
    // is set last because both steps read it.
    if (!_hasShuffled)
        playlists()->gotoAndPlay("pickPlaylist");
    setBubbleText("SHUFFLE_TUTORIAL_TEXT_AFTER", !_hasShuffled);
    _hasShuffled = true;
}

void SelectGenreScreenBeginner::onBubbleCreated()
{
    setBubbleText("SHUFFLE_TUTORIAL_TEXT_BEFORE", true);
}

void SelectGenreScreenBeginner::setBubbleText(std::string_view key, bool doVerticalCenter)
{
    // Looked up with part() and not requirePart(), because a shuffle can be tapped before the
    // bubble has come in; the text is then left alone.
    auto txt = part<rt::TextField>(
        playlists(), "bubble.txt", "the bubble comes in later in the list's animation than the shuffle button");
    if (!txt)
        return;
    TranslationManager::setText(txt, key, rt::Value::null(), false, false);
    UIUtils::autosize(txt);
    if (doVerticalCenter)
        UIUtils::verticalCenterTextfield(txt);
}

// A button of another type or without an id dispatches an empty id. The ids of the whole current
// list go along, not only the one picked.
void SelectGenreScreenBeginner::onGenreClicked(const std::shared_ptr<rt::MovieClip>& button)
{
    SetupArt::playClickSound();
    auto genre = std::dynamic_pointer_cast<BaseGenreButton>(button);
    const std::string id = genre ? genre->genreId.value_or("") : std::string();
    QuizController::userHasPickedAPlaylist().dispatch(id, getGenreIds(_currentGenres), nullptr);
}

std::vector<int> SelectGenreScreenBeginner::getGenreIds(const std::vector<std::shared_ptr<Genre>>& genres)
{
    return SetupArt::genreIds(genres);
}

} // namespace brimble
