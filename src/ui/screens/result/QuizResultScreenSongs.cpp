/*
 * Drives the song list from the last-round card to the finished, clickable rows. Closing the card
 * leads to the chat bubble or straight to the list's timeline. After that, songAdded reveals the
 * row that count points at, and setupCurrentAnswerIfNeeded fills it, adds its points to the score
 * cards and moves count on. Likes and concert results arrive through callbacks at their own time,
 * so they are stored or applied only to rows already marked in songAlreadySetup. A row opens its
 * song only after five rows are in and the like animation has ended.
 */
#include "ui/screens/result/QuizResultScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/PowerUpCount.h"
#include "core/display/MovieClipUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "logic/vo/ScreenshotData.h"
#include "media/Song.h"
#include "music/bandsInTown/BandsInTownInterface.h"
#include "platform/GameCenterManager.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/quiz/BubbleSpeech.h"
#include "ui/quiz/LikeAnimationManager.h"
#include "ui/quiz/NewHighScoreNotification.h"
#include "ui/screens/result/QuizResultScreenArt.h"
#include "ui/screens/result/ResultScoreCards.h"

#include <cmath>

// The result screen's song list: the five songs with both players' answers, their pictures, likes
// and concerts.
namespace brimble {

using namespace quizresult;

// ---- song list ----

void QuizResultScreen::onLikedDataCallback(const std::shared_ptr<IsLikedSearchResults>& value)
{
    // Stored before the checks, so an answer that comes too early to be played is still held in
    // the field.
    _likedSongs = value;
    // The answer may come before the screen is built.
    if (gameResult && likeAnimationManager && likeAnimationManager->isReady())
        likeAnimationManager->playLikeAnimation(_likedSongs);
}

// Sets the like marks at once instead of dropping them in, and so does not ask isReady() as the
// animated path does.
void QuizResultScreen::onLikedDataReturnCallback(const std::shared_ptr<IsLikedSearchResults>& value)
{
    _likedSongs = value;
    if (gameResult && likeAnimationManager)
        likeAnimationManager->setLikeAnimsInstantly(_likedSongs);
}

// Late concert results for one artist. Rows not set up yet are passed over here, because
// setupCurrentAnswerIfNeeded asks the concert manager itself when their turn comes.
void QuizResultScreen::onBandsInTownCallOver(const BandsInTownEvent& event)
{
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    if (!quiz)
        return;
    auto questions = quiz->getQuestions();
    // Every row of that artist that is set up gets the badge: two songs of one artist both show it.
    for (std::size_t i = 0; i < questions.size() && i < 5; ++i) {
        auto song = questions[i] ? questions[i]->getAnswerSong() : nullptr;
        if (!song || opt(song->getArtist()) != event.artist)
            continue;
        // Row i shows question i, so one index serves the question, the row and its setup flag.
        if (auto row = songRow(static_cast<int>(i)); row && songAlreadySetup[i])
            showBandsInTownBadgeAndUpdateTextField(event.results, &event.artist, row);
    }
}

void QuizResultScreen::onPreviousOverlayClicked()
{
    play(SoundBundler::SoundButtonClick);
    auto songList = requirePart<rt::MovieClip>(gameResult, "songList");
    // The card is taken away only while it sits directly in the song list. After the reset the
    // pointer is null, so a second call skips this block and goes on to the bubble or the list.
    if (previousChallengeOverlay && previousChallengeOverlay->parent().get() == songList.get()) {
        // The listener goes first: the button is reached through the card, which is dropped two
        // lines below.
        _heard.stopListening(requirePart(previousChallengeOverlay, "nextButton"), "click");
        UIUtils::removeFromParent(previousChallengeOverlay);
        previousChallengeOverlay.reset();
    }
    createBubbleSpeach();
}

// Decides what comes before the list. With a message and chat enabled, the list waits for the
// bubble's callback; otherwise it starts at once.
void QuizResultScreen::createBubbleSpeach()
{
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    std::string message = quiz ? opt(quiz->getMessage()) : std::string();
    if (!message.empty() && isChatEnabled) {
        removeBubbleSpeach();
        // The callback holds the screen weakly, so a bubble that outlives the screen does nothing
        // instead of calling into a destroyed object.
        bubbleSpeech = BubbleSpeech::create(
            message,
            [weak = weakSelf(this)] {
                if (auto self = weak.lock())
                    self->showSongListResult();
            },
            true);
        bubbleSpeech->setX(-303.3);
        bubbleSpeech->setY(-537.35);
        gameResult->addChild(bubbleSpeech);
    } else {
        showSongListResult();
    }
}

// Drops the bubble when it hangs somewhere below gameOutro, at whatever depth. In another place it
// stays where it is and the pointer is kept.
void QuizResultScreen::removeBubbleSpeach()
{
    if (!bubbleSpeech || !gameOutro)
        return;
    for (auto p = bubbleSpeech->parent(); p; p = p->parent())
        if (p.get() == gameOutro.get()) {
            UIUtils::removeFromParent(bubbleSpeech);
            // The walk must end here: the bubble is gone and its former ancestors no longer
            // matter.
            bubbleSpeech.reset();
            return;
        }
}

void QuizResultScreen::showSongListResult()
{
    requirePart<rt::MovieClip>(gameResult, "songList")->gotoAndPlay(2);
}

// count still names the arriving row when it is shown, since the setup call advances it. With
// count at 2, row 2 is shown and filled, and count is 3 afterwards. Swapping the two calls would
// show the wrong row.
void QuizResultScreen::songAdded()
{
    play(SoundBundler::SoundPop);
    show(songRow(count), false);
    setupCurrentAnswerIfNeeded();
}

void QuizResultScreen::setupCurrentAnswerIfNeeded()
{
    // The range test comes first because songAlreadySetup is indexed with count right after it.
    if (count >= 5 || songAlreadySetup[static_cast<std::size_t>(count)])
        return;
    auto row = songRow(count);
    if (!row)
        return;
    // Marked before the question is looked up, so a row without a question also counts as set up.
    songAlreadySetup[static_cast<std::size_t>(count)] = true;
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    auto questions = quiz ? quiz->getQuestions() : Quiz::QuestionList();
    // Null when the quiz has fewer questions than rows. The row is then still shown and counted,
    // but gets no texts, pictures or points.
    auto question = count < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(count)] : nullptr;
    row->setVisible(true);
    // With its children closed to the mouse, the row itself is the target of a click, and
    // onSongClicked reads the position from that target.
    row->setMouseChildren(false);
    row->setMouseEnabled(true);
    if (question) {
        auto song = question->getAnswerSong();
        std::string artist = song ? song->getProposalFromType(std::string(Question::ARTIST_TYPE)) : std::string();
        // Without a manager a fresh results object is passed, not null: on null the badge method
        // returns before it writes the artist's name.
        setupCurrentAnswerTexts(row, question,
            _bandsInTownManager ? _bandsInTownManager->getResultsForArtist(artist)
                                : std::make_shared<BandsInTownSearchResults>());
    }
    for (auto name : {"playerLike", "opponentLike"}) {
        auto like = requirePart<rt::MovieClip>(row, name);
        // Both like marks stay hidden until the like results show them.
        like->stop();
        like->setVisible(false);
    }
    if (question)
        setupCurrentAnswerPictures(row, question);
    _heard.listen(row, "click", [this](rt::Event& e) { onSongClicked(e); });
    if (question) {
        if (auto* symbol = dynamic_cast<Symbol*>(row.get()))
            symbol->trace(
                "[QuizResultScreen] song " + std::to_string(count) + " " + std::to_string(question->getUserScore()));
        // Adds the player's points only. The opponent's are added in setupCurrentAnswerPictures,
        // where it is known whether the opponent has played.
        scoreCards->addToCount(question->getUserScore(), 0);
    }
    // Written before count moves on, so the row keeps its own zero-based index for onSongClicked.
    row->setMember("position", rt::Value(count));
    ++count;
}

void QuizResultScreen::setupCurrentAnswerTexts(const std::shared_ptr<rt::MovieClip>& currentSong,
    const std::shared_ptr<Question>& currentQuestion, const std::shared_ptr<BandsInTownSearchResults>& results)
{
    auto song = currentQuestion ? currentQuestion->getAnswerSong() : nullptr;
    if (!song)
        return;
    std::string artist = song->getProposalFromType(std::string(Question::ARTIST_TYPE));
    std::string title = song->getProposalFromType(std::string(Question::SONG_TYPE));
    // Auto-sizing must be on before the next call, which places the badge by the field's width.
    requirePart<rt::TextField>(currentSong, "artistTextfield")->setAutoSize("left");
    showBandsInTownBadgeAndUpdateTextField(results, &artist, currentSong);
    auto titleField = requirePart<rt::TextField>(currentSong, "songTextfield");
    titleField->setMouseEnabled(false);
    // Counted in UTF-16 units. A title of 16 stays whole; "Seventeen chars!!" has 17 and becomes
    // "Seventeen chars!...".
    if (rt::utf16Length(title) > 16)
        title = rt::utf16Substring(title, 0, 16) + "...";
    FontManager::setFormatedText(titleField, title);
}

// Serves both the row's setup and a later concert answer, so it may run twice on one row and sets
// the text and the badge's visibility afresh. Null results leave the row untouched, while empty
// results write the name and hide the badge.
void QuizResultScreen::showBandsInTownBadgeAndUpdateTextField(const std::shared_ptr<BandsInTownSearchResults>& results,
    const std::string* artistName, const std::shared_ptr<rt::MovieClip>& songInfoMC)
{
    if (!songInfoMC || !artistName || !results || !quizPresenter)
        return;
    auto artistField = requirePart<rt::TextField>(songInfoMC, "artistTextfield");
    auto badge = requirePart(songInfoMC, "onTourBadge");
    if (results->count() < 1) {
        // Server names are shown as plain text, never read as markup.
        artistField->setText(*artistName);
        badge->setVisible(false);
        return;
    }
    // The name is cut only when the badge needs room beside it, and sooner for a previous quiz.
    // "Fifteen letters" has 15 units: whole under the limit of 17, "Fifteen letter..." under 14.
    const std::size_t max = quizPresenter->isPreviousQuiz() ? 14 : 17;
    std::string name = *artistName;
    if (rt::utf16Length(name) > max)
        name = rt::utf16Substring(name, 0, static_cast<double>(max)) + "...";
    artistField->setText(name);
    badge->setVisible(true);
    TranslationManager::setText(requirePart<rt::TextField>(badge, "textfield"), "ON_TOUR_BTN");
    // Read after setText, since the field's width follows the text; the badge stands 10 units to
    // its right.
    badge->setX(artistField->x() + artistField->width() + 10);
}

void QuizResultScreen::setupCurrentAnswerPictures(
    const std::shared_ptr<rt::MovieClip>& currentSong, const std::shared_ptr<Question>& q)
{
    // Divides by a floating-point 1000, so the fraction survives: 2345 gives "2.345s" and 1250
    // gives "1.25s".
    auto timeText = [](std::int32_t ms) { return decimal(ms / 1000.0) + "s"; };
    auto friendsPicture = requirePart<rt::MovieClip>(currentSong, "friendsPicture");
    if (quizPresenter->hasOpponentPlayed()) {
        friendsPicture->setVisible(true);
        if (q->getOpponentAnswerPosition() == q->getAnswerPosition()) {
            // Set before the clip plays, so the time is there when its timeline wants it. A wrong
            // answer of the opponent gets no time.
            friendsPicture->setMember("answerTime", rt::Value(timeText(q->getOpponentAnswerTime())));
            friendsPicture->gotoAndPlay("CorrectAnswer");
        } else
            friendsPicture->gotoAndPlay("WrongAnswer");
        PictureManager::loadOtherUserPicture(opt(quizPresenter->opponentFacebookId()),
            pvpStatus ? opt(pvpStatus->getOpponentBrimId()) : "", UIUtils::loadPicture(70),
            requirePart(friendsPicture, "picture"), false);
        scoreCards->addToCount(0, q->getOpponentScore());
    } else
        friendsPicture->setVisible(false);
    auto userPicture = requirePart<rt::MovieClip>(currentSong, "userPicture");
    // Unlike the opponent's, the player's time is set for wrong answers too.
    userPicture->setMember("answerTime", rt::Value(timeText(q->getUserAnswerTime())));
    userPicture->gotoAndPlay(q->getUserAnswerPosition() == q->getAnswerPosition() ? "CorrectAnswer" : "WrongAnswer");
    PictureManager::loadMyUserPicture(UIUtils::loadPicture(70), requirePart(userPicture, "picture"));
    auto song = q->getAnswerSong();
    auto weak = weakSelf(this);
    // Artwork may finish loading after the screen has gone, hence the weak reference.
    PictureManager::loadArtwork(
        song.get(),
        [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onArtworkLoaded(data, container);
        },
        requirePart(currentSong, "cover"), false);
    requirePart(currentSong, "playMusicButton")->setVisible(false);
}

void QuizResultScreen::onArtworkLoaded(
    const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !bitmapData)
        return;
    auto mask = SymbolLibrary::instance().create("AlbumCover");
    clip->addChild(mask);
    mask->setWidth(clip->width());
    mask->setHeight(clip->height());
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", false);
    // Centres the picture on the cover; the mask trims what sticks out. A bitmap 140 wide on a
    // cover 100 wide gets x = -20. The cover is measured before the bitmap joins it, so the
    // bitmap's size does not enter the sum.
    bitmap->setX((clip->width() - bitmap->width()) * 0.5);
    bitmap->setY((clip->height() - bitmap->height()) * 0.5);
    clip->addChild(bitmap);
    bitmap->setMask(mask);
}

void QuizResultScreen::onSongClicked(rt::Event& event)
{
    // Clicks are ignored until five rows are set up and the like animation has finished.
    if (count < 5 || !likeAnimationManager || !likeAnimationManager->isAnimationFinished())
        return;
    auto* row = dynamic_cast<rt::DisplayObject*>(event.target());
    if (!row)
        return;
    int position = row->getMember("position").toInt32();
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    auto questions = quiz ? quiz->getQuestions() : Quiz::QuestionList();
    // Without a quiz the list is empty and this test returns, so quiz is non-null where its
    // playlist id is read below.
    if (position < 0 || position >= static_cast<int>(questions.size())
        || !questions[static_cast<std::size_t>(position)])
        return;
    play(SoundBundler::SoundButtonClick);
    auto* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showSongDetailScreen(
            questions[static_cast<std::size_t>(position)]->getAnswerSong(), false, quiz->getPlaylistId(), false);
}

void QuizResultScreen::configureScrollingPanes()
{
    auto panes = rt::Sprite::create();
    panes->setName(std::string(SCROLLING_PANES_PARENT_NAME));
    panes->setScaleX(UIUtils::scaleRatio);
    panes->setScaleY(UIUtils::scaleRatio);
    panes->addChild(gameResult);
    // The offset is divided by the scale because the parent multiplies it again. On a stage 640
    // wide at scale 2, 160 is added here and appears as 320.
    gameResult->setX(gameResult->x() + UIUtils::stageWidth * 0.5 / UIUtils::scaleRatio);
    gameResult->setY(gameResult->y() + UIUtils::stageHeight * 0.5 / UIUtils::scaleRatio);
    // Ends at the first missing row, or after row 4.
    for (int i = 0; auto row = songRow(i); ++i) {
        requirePart(row, "playMusicButton")->setVisible(true);
        if (i == 4)
            break;
    }
    // Stops the nested timelines before the panes join the screen; showSongListResult later starts
    // the list's own.
    MovieClipUtil::stopRecursively(gameResult.get());
    addChild(panes);
}

void QuizResultScreen::pauseSongPlayback()
{
}

void QuizResultScreen::stopSongPlayback()
{
    Logger::info("[QuizResultScreen]", "Entering songStopPlayback()");
    Logger::info("[QuizResultScreen]", "Exiting songStopPlayback()");
}

} // namespace brimble
