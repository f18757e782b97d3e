/*
 * Writes the items of a profile page's activity from the details in _subject and turns taps on
 * them into calls to the profile and achievement controllers. The subject is set first, then fill
 * runs the setup methods in turn. A setup method finds its item by name in the view, writes its
 * texts and hands its listeners to _taps. The handlers ask _press whether the gesture was a tap
 * before they act on it. The high score keeps a mode of its own, which renderHighScore turns into
 * the number shown.
 */
#include "ui/screens/profile/ProfileSummary.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MusicCompatibilityButton.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "media/Song.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/generic/Screen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/screens/profile/ProfileSorting.h"

#include <algorithm>
#include <string>

namespace brimble {

using namespace profilepage;

// --- Summary ---

std::shared_ptr<ProfileSummary> ProfileSummary::create(const std::shared_ptr<rt::MovieClip>& view)
{
    // The constructor is private, so std::make_shared could not reach it; a plain new inside this
    // member can.
    return std::shared_ptr<ProfileSummary>(new ProfileSummary(view));
}

ProfileSummary::ProfileSummary(const std::shared_ptr<rt::MovieClip>& view)
    : _view(view)
{
    setName("summary");
}

void ProfileSummary::onArrive()
{
    _taps.arrive(*this);
}

// The subject must hold its details before this runs, because the setup steps read them without a
// check; only renderHighScore tests for them. The likes step may move the three items that the
// last three steps fill. Those steps write texts and listeners but no positions, so they work with
// either layout.
void ProfileSummary::fill()
{
    setupUserMusicCompatibility();
    setupUserCurrentOpponents();
    setupUserLikedSongs();
    setupUserPlaylistsOwned();
    setupUserAchievements();
    setupUserHighScore();
}

void ProfileSummary::setupUserMusicCompatibility()
{
    auto view = _view.lock();
    // The lock fails once the view is gone, and then there is nothing left to fill. The other
    // setup methods start with the same test.
    if (!view)
        return;
    auto item = Screen::requirePart<rt::MovieClip>(view, "activity.musicCompatibility");
    // On the player's own page the item is hidden and the method ends here, before a number is
    // read or a listener added.
    if (_subject.own) {
        item->setVisible(false);
        return;
    }
    int n = _subject.details->getMusicCompatibilityNumber();
    auto meter = Screen::requirePart<rt::MovieClip>(item, "compatibility");
    // The same n sets the meter here and picks the button's high range below, so the two cannot
    // disagree.
    MusicCompatibilityManager::setCompatibilityNumber(n, meter, Screen::requirePart<rt::TextField>(meter, "amount"));
    if (auto button = std::dynamic_pointer_cast<MusicCompatibilityButton>(item))
        button->setIsHighRange(MusicCompatibilityManager::isHighRange(n));
    setTranslated(Screen::requirePart<rt::TextField>(item, "textfield"), "MUSIC_COMPATIBILITY_LABEL");
    // With mouse children off, the item itself is the target of a press or click, not the text
    // field or meter under the finger.
    item->setMouseChildren(false);
    _taps.hear(*this, item, rt::MouseEvent::CLICK, [this](rt::Event& event) { showMusicCompatibility(event); });
    _taps.hear(*this, item, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
    item->setCacheAsBitmap(true);
}

void ProfileSummary::setupUserCurrentOpponents()
{
    auto view = _view.lock();
    if (!view)
        return;
    auto item = Screen::requirePart<rt::MovieClip>(view, "activity.opponents");
    auto& opponents = _subject.details->opponents();
    const int n = static_cast<int>(opponents.size());
    // Sorting comes before the loop because the order decides who gets a photo when there are more
    // opponents than places.
    ProfileSorting::sortByFacebookId(opponents);
    // Takes out the photos of an earlier fill by the stem their names share; otherwise the new
    // ones would pile up on the old.
    removeNamed(item, "opponentPhoto");
    // With 12 opponents the bound is min(12, 7) = 7 photos, while the amount below still shows 12.
    // With none, the loop does not run and the amount shows 0.
    for (int i = 0; i < std::min(n, MAX_CURRENT_OPPONENTS_DISPLAYED); ++i) {
        const auto& opponent = opponents[static_cast<std::size_t>(i)];
        auto photo = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileScreenProfilePhoto");
        photo->stop();
        photo->setName("opponentPhoto" + std::to_string(i));
        // The step of 83 puts the photos at x 18, 101, 184 and so on, up to 18 + 83 * 6 = 516 for
        // the seventh.
        photo->setX(18 + 83 * i);
        photo->setY(66);
        photo->gotoAndStop(8);
        item->addChild(photo);
        auto picture = Screen::requirePart<rt::MovieClip>(photo, "picture");
        // A null entry still gets its frame and its place in the row; only the loading is skipped.
        if (opponent) {
            // The callback captures nothing and works on the container it is handed, so a picture
            // that comes late does not need this part to be alive.
            PictureManager::loadOtherUserPicture(
                textOf(opponent->getFacebookId()), textOf(opponent->getOpponentBrimId()),
                [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                    ProfilePageParts::addPhoto(data, container, 70);
                },
                picture, false);
        }
    }
    setTranslated(Screen::requirePart<rt::TextField>(item, "textfield"), "CURRENT_OPPONENTS_LABEL");
    setPlain(Screen::requirePart<rt::TextField>(item, "amount"), rt::numberToString(n));
    item->setMouseChildren(false);
    _taps.hear(*this, item, rt::MouseEvent::CLICK, [this](rt::Event& event) { showCurrentOpponents(event); });
    _taps.hear(*this, item, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
}

void ProfileSummary::setupUserLikedSongs()
{
    auto view = _view.lock();
    if (!view)
        return;
    auto item = Screen::requirePart<rt::MovieClip>(view, "activity.likes");
    auto activity = Screen::requirePart<rt::MovieClip>(view, "activity");
    const auto& songs = _subject.details->getLikes();
    const int n = _subject.details->getNumberOfLikes();
    removeNamed(item, "likedCover");
    if (n != 0) {
        // The number of likes and the list of songs are separate values, so the list's size is a
        // bound too. With 8 likes but 3 songs, min(8, 5, 3) = 3 covers are drawn and the amount
        // shows 8. Without that bound the loop could read past the end of the list.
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
                        // The container arrives as a plain display object, and a clip is needed to
                        // take children. Without a clip or without data the cover simply stays as
                        // it was placed.
                        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
                        if (!clip || !data)
                            return;
                        // A second AlbumCover becomes the mask that trims the square artwork to
                        // the cover's shape. It copies the clip's size before it is added, while
                        // the clip still holds only its own art.
                        auto mask = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
                        mask->stop();
                        mask->setWidth(clip->width());
                        mask->setHeight(clip->height());
                        clip->addChild(mask);
                        auto bitmap = rt::Bitmap::create(data, "auto", true);
                        bitmap->setWidth(93);
                        bitmap->setHeight(93);
                        // Centres the artwork, which is 93 on each side: in a clip 100 wide, x is
                        // (100 - 93) * 0.5 = 3.5.
                        bitmap->setX((clip->width() - 93) * 0.5);
                        bitmap->setY((clip->height() - 93) * 0.5);
                        clip->addChild(bitmap);
                        bitmap->setMask(mask);
                    },
                    cover);
            }
            item->addChild(cover);
        }
        setTranslated(Screen::requirePart<rt::TextField>(item, "textfield"), "LIKED_SONGS_LABEL");
        setPlain(Screen::requirePart<rt::TextField>(item, "amount"), rt::numberToString(n));
        item->setMouseChildren(false);
        _taps.hear(*this, item, rt::MouseEvent::CLICK, [this](rt::Event& event) { showLikes(event); });
        _taps.hear(*this, item, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
        return;
    }
    // With no likes, the item for the covers is hidden and a button takes over its position.
    item->setVisible(false);
    if (_noLikesButton)
        return; // already in place, the items below already moved
    _noLikesButton = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfilePlaylistsButton");
    _noLikesButton->setName("noLikes");
    _noLikesButton->setX(item->x());
    _noLikesButton->setY(item->y());
    setTranslated(Screen::requirePart<rt::TextField>(_noLikesButton, "textfield"), "LIKED_SONGS_LABEL");
    setPlain(Screen::requirePart<rt::TextField>(_noLikesButton, "amount"), "0");
    _noLikesButton->setMouseChildren(false);
    _taps.hear(*this, _noLikesButton, rt::MouseEvent::CLICK, [this](rt::Event& event) { askForLikesPopup(event); });
    _taps.hear(*this, _noLikesButton, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
    activity->addChild(_noLikesButton);
    // The three items move up by 85, so one at y 300 goes to 215. The shift is relative, and a
    // second pass would take it to 130; the early return on _noLikesButton keeps it to one.
    for (const char* name : {"playlists", "achievements", "highScore"}) {
        auto below = Screen::requirePart<rt::MovieClip>(activity, name);
        below->setY(below->y() - 85);
    }
}

void ProfileSummary::setupUserPlaylistsOwned()
{
    auto view = _view.lock();
    if (!view)
        return;
    auto item = Screen::requirePart<rt::MovieClip>(view, "activity.playlists");
    setTranslated(Screen::requirePart<rt::TextField>(item, "textfield"), "PLAYLISTS_OWNED_LABEL");
    setPlain(
        Screen::requirePart<rt::TextField>(item, "amount"), rt::numberToString(_subject.details->getPlaylistsNumber()));
    item->setMouseChildren(false);
    _taps.hear(*this, item, rt::MouseEvent::CLICK, [this](rt::Event& event) { showPlaylists(event); });
}

void ProfileSummary::setupUserAchievements()
{
    auto view = _view.lock();
    if (!view)
        return;
    auto item = Screen::requirePart<rt::MovieClip>(view, "activity.achievements");
    setTranslated(Screen::requirePart<rt::TextField>(item, "textfield"), "ACHIEVEMENTS_TITLE");
    // Earned and total are joined into one text, so 3 earned out of 20 reads "3/20".
    setPlain(Screen::requirePart<rt::TextField>(item, "amount"),
        rt::numberToString(_subject.details->getAchievementsEarned()) + "/"
            + rt::numberToString(_subject.details->getAchievementsNumber()));
    item->setMouseChildren(false);
    _taps.hear(*this, item, rt::MouseEvent::CLICK, [this](rt::Event& event) { showAchievements(event); });
}

void ProfileSummary::setupUserHighScore()
{
    auto view = _view.lock();
    if (!view)
        return;
    auto item = Screen::requirePart<rt::MovieClip>(view, "activity.highScore");
    setTranslated(Screen::requirePart<rt::TextField>(item, "allTimeTextfield"), "ALL_TIME_HIGH_SCORE_LABEL");
    setTranslated(Screen::requirePart<rt::TextField>(item, "weeklyTextfield"), "WEEKLY_HIGH_SCORE_LABEL");
    item->setMouseChildren(false);
    _taps.hear(*this, item, rt::MouseEvent::CLICK, [this](rt::Event& event) { switchHighScore(event); });
    _taps.hear(*this, item, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
    // The mode is not reset here, so a page switched to the weekly score stays weekly when it is
    // filled again.
    renderHighScore();
    item->setCacheAsBitmap(true);
}

// Runs from the setup and again after each switch of the mode. It tests the details itself,
// because switchHighScore calls it without having checked them.
void ProfileSummary::renderHighScore()
{
    auto view = _view.lock();
    if (!_subject.details || !view)
        return;
    // _highScoreMode is a std::string, so this compares the characters and not the pointers. Any
    // mode other than all time shows the weekly score.
    int score = _highScoreMode == HIGH_SCORE_ALL_TIME ? _subject.details->getHighScore()
                                                      : _subject.details->getWeeklyHighScore();
    setPlain(Screen::requirePart<rt::TextField>(view, "activity.highScore.scoreTextfield"), rt::numberToString(score));
}

// --- Taps ---

void ProfileSummary::onMouseDown(rt::Event& event)
{
    // Hands the press to _press, so that the click which follows can be judged against it by
    // isTap.
    _press.press(event);
}

void ProfileSummary::showMusicCompatibility(rt::Event& event)
{
    // Both tests come before the sound, so a gesture that is no tap, or a page without details,
    // stays silent. The other handlers that read the details begin the same way.
    if (!_press.isTap(event) || !_subject.details)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showMusicCompatibility(textOf(_subject.details->getId()));
}

void ProfileSummary::showCurrentOpponents(rt::Event& event)
{
    if (!_press.isTap(event) || !_subject.details)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showCurrentOpponents(textOf(_subject.details->getId()));
}

void ProfileSummary::showLikes(rt::Event& event)
{
    if (!_press.isTap(event) || !_subject.details)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showLikes(textOf(_subject.details->getId()));
}

void ProfileSummary::askForLikesPopup(rt::Event& event)
{
    // No details are needed here: the popup is given the subject's pairing, not a profile id.
    if (!_press.isTap(event))
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showPopupWhenProfileHasNoLike(_subject.pvpStatus);
}

void ProfileSummary::showPlaylists(rt::Event& event)
{
    if (!_press.isTap(event) || !_subject.details)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showPlaylists(textOf(_subject.details->getId()));
}

void ProfileSummary::showAchievements(rt::Event& event)
{
    if (!_press.isTap(event) || !_subject.details)
        return;
    ScreenArt::playClick();
    // Unlike the other pages, this one is handed the achievements themselves and not the id of the
    // profile.
    if (AchievementController* achievements = AchievementController::instance())
        achievements->showFriendAchievements(_subject.details->getAchievements());
}

void ProfileSummary::switchHighScore(rt::Event& event)
{
    if (!_press.isTap(event))
        return;
    ScreenArt::playClick();
    // Flips between the two modes. If the details are missing, the mode still changes, but
    // renderHighScore leaves the old number in place.
    _highScoreMode = _highScoreMode == HIGH_SCORE_ALL_TIME ? HIGH_SCORE_WEEKLY : HIGH_SCORE_ALL_TIME;
    renderHighScore();
}

} // namespace brimble
