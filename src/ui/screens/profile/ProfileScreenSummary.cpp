/*
 * Fills the activity part of the profile page from _profileDetails and reacts to taps on it. The
 * setup methods find their clips by name under _profile, and apart from the high score they read
 * _profileDetails without a null check, so both must be in place first. They also register the
 * listeners: a mouse down goes to _press, and the click handlers that take an event ask _press
 * whether the click is a tap or the end of a scroll. An accepted tap plays the click sound and
 * goes to a controller, except on the high score, which switches mode and redraws in place.
 */
#include "ui/screens/profile/ProfileScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MusicCompatibilityButton.h"
#include "art/widgets/PowerUpCount.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "media/Song.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Number.h"
#include "ui/MobileUIUtils.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfileHistoryValue.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/screens/profile/ProfileScreenArt.h"
#include "ui/screens/profile/ProfileSorting.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

// The profile page's summary of the player's activity, and the taps that open its sub-pages.
namespace brimble {

using namespace profilepage;

// --- Summary ---

void ProfileScreen::setupUserMusicCompatibility()
{
    auto item = requirePart<rt::MovieClip>(_profile, "activity.musicCompatibility");
    // Compatibility compares two players, so the own page hides the item. The early return also
    // leaves it without listeners, and no tap can reach showMusicCompatibility from there.
    if (_isOwnProfile) {
        item->setVisible(false);
        return;
    }
    int n = _profileDetails->getMusicCompatibilityNumber();
    auto meter = requirePart<rt::MovieClip>(item, "compatibility");
    MusicCompatibilityManager::setCompatibilityNumber(n, meter, requirePart<rt::TextField>(meter, "amount"));
    // The cast allows for a plain MovieClip under this name: it still gets its number and label,
    // and only the high-range look is skipped.
    if (auto button = std::dynamic_pointer_cast<MusicCompatibilityButton>(item))
        button->setIsHighRange(MusicCompatibilityManager::isHighRange(n));
    setTranslated(requirePart<rt::TextField>(item, "textfield"), "MUSIC_COMPATIBILITY_LABEL");
    // With its children out of mouse handling the item itself is the target of the click, wherever
    // inside it the finger lands.
    item->setMouseChildren(false);
    item->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::showMusicCompatibility);
    item->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
    item->setCacheAsBitmap(true);
}

// Draws one photo per opponent up to the display limit, while the amount gives the size of the
// whole list: 12 opponents with a limit of 7 show seven photos and the number 12.
void ProfileScreen::setupUserCurrentOpponents()
{
    auto item = requirePart<rt::MovieClip>(_profile, "activity.opponents");
    // Taken by reference on purpose of the sort below: it reorders the list held by the details,
    // so whoever reads the same details later sees this order too.
    auto& opponents = _profileDetails->opponents();
    const int n = static_cast<int>(opponents.size());
    ProfileSorting::sortByFacebookId(opponents);
    // Photos of an earlier call go first; otherwise a second update would stack new ones on top of
    // them. The names given in the loop are what makes them findable here.
    removeNamed(item, "opponentPhoto");
    for (int i = 0; i < std::min(n, MAX_CURRENT_OPPONENTS_DISPLAYED); ++i) {
        const auto& opponent = opponents[static_cast<std::size_t>(i)];
        auto photo = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileScreenProfilePhoto");
        photo->stop();
        photo->setName("opponentPhoto" + std::to_string(i));
        // Photos start at 18 and stand 83 apart, so index 0 is at 18, index 1 at 101 and index 6
        // at 516.
        photo->setX(18 + 83 * i);
        photo->setY(66);
        photo->gotoAndStop(8);
        item->addChild(photo);
        auto picture = requirePart<rt::MovieClip>(photo, "picture");
        // An empty entry in the list keeps its frame and its place in the row, just without a
        // picture.
        if (opponent) {
            // The callback captures nothing and gets its container as an argument, so a picture
            // that arrives late does not depend on this page object still existing.
            PictureManager::loadOtherUserPicture(
                textOf(opponent->getFacebookId()), textOf(opponent->getOpponentBrimId()),
                [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                    ProfilePageParts::addPhoto(data, container, 70);
                },
                picture, false);
        }
    }
    setTranslated(requirePart<rt::TextField>(item, "textfield"), "CURRENT_OPPONENTS_LABEL");
    setPlain(requirePart<rt::TextField>(item, "amount"), rt::numberToString(n));
    item->setMouseChildren(false);
    item->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::showCurrentOpponents);
    item->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
}

// Has two outcomes. With likes, the item shows a row of covers and the total. Without, the item is
// hidden and a separate button stands in its place, with the items below moved up to close the
// gap.
void ProfileScreen::setupUserLikedSongs()
{
    auto item = requirePart<rt::MovieClip>(_profile, "activity.likes");
    auto activity = requirePart<rt::MovieClip>(_profile, "activity");
    const auto& songs = _profileDetails->getLikes();
    const int n = _profileDetails->getNumberOfLikes();
    removeNamed(item, "likedCover");
    if (n != 0) {
        // The total and the list of songs come from separate getters and may differ in length, so
        // the list size is one of the limits: a total of 9 with only 3 songs loaded and a limit of
        // 5 gives 3 covers and no read past the end.
        const int shown = std::min({n, MAX_LIKED_SONGS_DISPLAYED, static_cast<int>(songs.size())});
        for (int i = 0; i < shown; ++i) {
            auto cover = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
            cover->stop();
            cover->setName("likedCover" + std::to_string(i));
            cover->setX(18 + 120 * i);
            cover->setY(63);
            if (const auto& song = songs[static_cast<std::size_t>(i)]) {
                PictureManager::loadArtwork(
                    song.get(),
                    [](const std::shared_ptr<rt::BitmapData>& data,
                        const std::shared_ptr<rt::DisplayObject>& container) {
                        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
                        // Without artwork data, or with a container that is no clip, the cover
                        // keeps its plain look.
                        if (!clip || !data)
                            return;
                        // A second cover symbol, stretched to the size of the clip, serves as the
                        // mask, so the square artwork is cut to the outline of the cover. It has
                        // to be a child of the same clip to share the coordinates of the bitmap.
                        auto mask = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
                        mask->stop();
                        mask->setWidth(clip->width());
                        mask->setHeight(clip->height());
                        clip->addChild(mask);
                        auto bitmap = rt::Bitmap::create(data, "auto", true);
                        bitmap->setWidth(93);
                        bitmap->setHeight(93);
                        // Centres the artwork of 93 by 93: in a clip 103 wide it starts at (103 -
                        // 93) * 0.5 = 5. A clip smaller than 93 gives a negative start, and the
                        // mask cuts the overhang.
                        bitmap->setX((clip->width() - 93) * 0.5);
                        bitmap->setY((clip->height() - 93) * 0.5);
                        clip->addChild(bitmap);
                        bitmap->setMask(mask);
                    },
                    cover);
            }
            item->addChild(cover);
        }
        setTranslated(requirePart<rt::TextField>(item, "textfield"), "LIKED_SONGS_LABEL");
        setPlain(requirePart<rt::TextField>(item, "amount"), rt::numberToString(n));
        item->setMouseChildren(false);
        item->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::showLikes);
        item->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
        return;
    }
    item->setVisible(false);
    // The move at the end of this method is relative, so running it on each update would lift the
    // items by another 85 every time. The existing button is the sign that it has been done.
    if (_noLikesButton)
        return; // already in place, the items below already moved
    _noLikesButton = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfilePlaylistsButton");
    _noLikesButton->setName("noLikes");
    // The button becomes a sibling of the hidden item under activity, so the position can be
    // copied as it is.
    _noLikesButton->setX(item->x());
    _noLikesButton->setY(item->y());
    setTranslated(requirePart<rt::TextField>(_noLikesButton, "textfield"), "LIKED_SONGS_LABEL");
    setPlain(requirePart<rt::TextField>(_noLikesButton, "amount"), "0");
    _noLikesButton->setMouseChildren(false);
    _noLikesButton->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::askForLikesPopup);
    _noLikesButton->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
    activity->addChild(_noLikesButton);
    // Closes the gap under the button by 85: an item at y 400 goes to 315. An item added below the
    // likes must join this list, or it stays behind while the others move.
    for (const char* name : {"playlists", "achievements", "highScore"}) {
        auto below = requirePart<rt::MovieClip>(activity, name);
        below->setY(below->y() - 85);
    }
}

void ProfileScreen::setupUserPlaylistsOwned()
{
    auto item = requirePart<rt::MovieClip>(_profile, "activity.playlists");
    setTranslated(requirePart<rt::TextField>(item, "textfield"), "PLAYLISTS_OWNED_LABEL");
    setPlain(requirePart<rt::TextField>(item, "amount"), rt::numberToString(_profileDetails->getPlaylistsNumber()));
    item->setMouseChildren(false);
    item->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::showPlaylists);
}

void ProfileScreen::setupUserAchievements()
{
    auto item = requirePart<rt::MovieClip>(_profile, "activity.achievements");
    setTranslated(requirePart<rt::TextField>(item, "textfield"), "ACHIEVEMENTS_TITLE");
    // Earned over available, for example 12/40.
    setPlain(requirePart<rt::TextField>(item, "amount"),
        rt::numberToString(_profileDetails->getAchievementsEarned()) + "/"
            + rt::numberToString(_profileDetails->getAchievementsNumber()));
    item->setMouseChildren(false);
    item->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::showAchievements);
}

void ProfileScreen::setupUserHighScore()
{
    auto item = requirePart<rt::MovieClip>(_profile, "activity.highScore");
    setTranslated(requirePart<rt::TextField>(item, "allTimeTextfield"), "ALL_TIME_HIGH_SCORE_LABEL");
    setTranslated(requirePart<rt::TextField>(item, "weeklyTextfield"), "WEEKLY_HIGH_SCORE_LABEL");
    item->setMouseChildren(false);
    item->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::switchHighScore);
    item->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
    // Draws the score for the current mode, so a page set up again keeps the mode the player had
    // chosen.
    renderHighScore();
    item->setCacheAsBitmap(true);
}

// Shared by the setup and by switchHighScore. The tap handler does not look at the details itself,
// so the check for null has to be here.
void ProfileScreen::renderHighScore()
{
    if (!_profileDetails)
        return;
    int score = _highScoreMode == HIGH_SCORE_ALL_TIME ? _profileDetails->getHighScore()
                                                      : _profileDetails->getWeeklyHighScore();
    setPlain(requirePart<rt::TextField>(_profile, "activity.highScore.scoreTextfield"), rt::numberToString(score));
}

// --- Taps ---

void ProfileScreen::onMouseDown(rt::Event& event)
{
    _press.press(event);
}

void ProfileScreen::back()
{
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

// Takes the id from _profileId and not from the details, and does not ask _press, since it gets no
// event to judge.
void ProfileScreen::editProfileScreen()
{
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->editProfile(_profileId ? textOf(_profileId->getOpponentId()) : "");
}

// The tap test comes before the sound, so a scroll that ends on the item stays silent. The
// handlers below for opponents, likes and playlists follow the same steps with another controller
// call.
void ProfileScreen::showMusicCompatibility(rt::Event& event)
{
    if (!_press.isTap(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showMusicCompatibility(textOf(_profileDetails->getId()));
}

void ProfileScreen::showCurrentOpponents(rt::Event& event)
{
    if (!_press.isTap(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showCurrentOpponents(textOf(_profileDetails->getId()));
}

void ProfileScreen::showLikes(rt::Event& event)
{
    if (!_press.isTap(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showLikes(textOf(_profileDetails->getId()));
}

// Needs no details, as the popup depends on the pairing alone. _pvpStatus is null on a page opened
// without one.
void ProfileScreen::askForLikesPopup(rt::Event& event)
{
    if (!_press.isTap(event))
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showPopupWhenProfileHasNoLike(_pvpStatus);
}

void ProfileScreen::showPlaylists(rt::Event& event)
{
    if (!_press.isTap(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showPlaylists(textOf(_profileDetails->getId()));
}

// Unlike its neighbours it passes on the achievements already held in the details instead of the
// player's id.
void ProfileScreen::showAchievements(rt::Event& event)
{
    if (!_press.isTap(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (AchievementController* achievements = AchievementController::instance())
        achievements->showFriendAchievements(_profileDetails->getAchievements());
}

void ProfileScreen::switchHighScore(rt::Event& event)
{
    if (!_press.isTap(event))
        return;
    ScreenArt::playClick();
    // Anything other than the all-time mode leads back to it, so two taps always end on the score
    // they began with.
    _highScoreMode = _highScoreMode == HIGH_SCORE_ALL_TIME ? HIGH_SCORE_WEEKLY : HIGH_SCORE_ALL_TIME;
    renderHighScore();
}

} // namespace brimble
