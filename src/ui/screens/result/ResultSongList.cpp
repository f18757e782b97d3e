/*
 * Brings in the five song rows of the quiz result and fills each with its song, both answers, the
 * artwork and a badge for an artist on tour. `build` starts the list's timeline at once for a
 * current round; for a previous one the timeline waits behind an overlay and, if there is one, the
 * opponent's message. Each SONG_ADDED from the timeline then sets up the row at `_count`, reports
 * its points through the wiring and moves `_count` on. Concert results arrive on their own time,
 * so they are used both when a row is set up and when the answer comes in.
 */
#include "ui/screens/result/ResultSongList.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "media/Song.h"
#include "music/bandsInTown/BandsInTownInterface.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/BubbleSpeech.h"
#include "ui/screens/result/QuizResultScreenArt.h"

namespace brimble {

using namespace quizresult;

std::shared_ptr<ResultSongList> ResultSongList::create(std::shared_ptr<QuizPresenter> presenter,
    std::shared_ptr<PvPStatus> pvpStatus, const std::shared_ptr<rt::MovieClip>& result,
    const std::shared_ptr<rt::MovieClip>& outro, bool chatEnabled, Wiring wiring)
{
    return std::shared_ptr<ResultSongList>(
        new ResultSongList(std::move(presenter), std::move(pvpStatus), result, outro, chatEnabled, std::move(wiring)));
}

ResultSongList::ResultSongList(std::shared_ptr<QuizPresenter> presenter, std::shared_ptr<PvPStatus> pvpStatus,
    const std::shared_ptr<rt::MovieClip>& result, const std::shared_ptr<rt::MovieClip>& outro, bool chatEnabled,
    Wiring wiring)
    : _presenter(std::move(presenter))
    , _pvpStatus(std::move(pvpStatus))
    , _result(result)
    , _outro(outro)
    , _chatEnabled(chatEnabled)
    , _wiring(std::move(wiring))
{
    setName("songRows");
}

// Rows are numbered from 0, `song0` to `song4`. The result can be null, since a row exists once
// the timeline has reached its frame, so callers must check it.
std::shared_ptr<rt::MovieClip> ResultSongList::songRow(int index) const
{
    return Screen::part<rt::MovieClip>(gameResult(), "songList.song" + std::to_string(index),
        "the song list's timeline brings each row in on a frame of its own");
}

void ResultSongList::findConcerts()
{
    const auto quiz = _presenter ? _presenter->quizModel() : nullptr;
    // Made even when the concert search is off or there is no quiz, so that row set-up can ask it
    // for results either way.
    _concerts = std::make_shared<BandsInTownInterface>();
    if (GameConstants::isBandsInTownActivated && quiz) {
        // The listener goes in before the search starts, so an answer that comes at once is heard
        // too.
        _heard.listen(_concerts, BandsInTownEvent::CALL_OVER, [this](rt::Event& e) {
            if (auto* concerts = dynamic_cast<BandsInTownEvent*>(&e))
                onBandsInTownCallOver(*concerts);
        });
        std::vector<std::string> artists;
        for (const auto& question : quiz->getQuestions()) {
            auto song = question ? question->getAnswerSong() : nullptr;
            // Takes one entry per question, blank where the song is missing. The same `getArtist`
            // value is compared again when the answer comes back.
            artists.push_back(song ? opt(song->getArtist()) : std::string());
        }
        _concerts->findEvent(artists);
    }
}

void ResultSongList::build()
{
    const auto quiz = _presenter ? _presenter->quizModel() : nullptr;
    auto songList = Screen::requirePart<rt::MovieClip>(gameResult(), "songList");
    // Listening starts before the timeline can play, otherwise the first row's event could pass
    // unheard and the rows after it would be set up one place behind.
    _heard.listen(songList, "SONG_ADDED", [this] { songAdded(); });
    const std::string playlist = quiz ? opt(quiz->getPlaylistName()) : std::string();
    if (!_presenter || !_presenter->isPreviousQuiz()) {
        FontManager::setFormatedText(Screen::requirePart<rt::TextField>(songList, "textfield"), playlist);
        showSongListResult();
    } else {
        // A previous round covers the list with this card, and this branch does not start the
        // timeline. The card's Next does, through `onPreviousOverlayClicked`.
        _previousRoundCard = SymbolLibrary::instance().createAs<rt::MovieClip>("PreviousChallengeOverlay");
        auto overlayText = Screen::requirePart<rt::TextField>(_previousRoundCard, "textfield");
        FontManager::setFormatedText(overlayText, playlist);
        // Sizing follows the text, as it has to fit the playlist name just written.
        UIUtils::autosize(overlayText);
        auto overlayText2 = Screen::requirePart<rt::TextField>(_previousRoundCard, "textfield2");
        FontManager::setFormatedText(overlayText2, playlist);
        UIUtils::autosize(overlayText2);
        _heard.listen(Screen::requirePart(_previousRoundCard, "nextButton"), "click",
            [this](rt::Event&) { onPreviousOverlayClicked(); });
        _previousRoundCard->setX(3.5);
        _previousRoundCard->setY(60.45);
        TranslationManager::setText(
            Screen::requirePart<rt::TextField>(_previousRoundCard, "nextButton.textfield"), "NEXT_BTN");
        TranslationManager::setText(
            Screen::requirePart<rt::TextField>(_previousRoundCard, "previousTextfield"), "PREVIOUS_CHALLENGE_LABEL");
        songList->addChild(_previousRoundCard);
        auto listTitle = Screen::requirePart<rt::TextField>(songList, "textfield");
        FontManager::setFormatedText(listTitle, playlist);
        UIUtils::autosizeAndCenter(listTitle);
    }
}

// Can be called more than once: the second call finds no search and does nothing. Rows set up
// afterwards take a default set of results instead of asking the search.
void ResultSongList::cleanup()
{
    if (_concerts) {
        _heard.stopListening(_concerts, BandsInTownEvent::CALL_OVER);
        _concerts.reset();
    }
}

void ResultSongList::onBandsInTownCallOver(const BandsInTownEvent& event)
{
    const auto quiz = _presenter ? _presenter->quizModel() : nullptr;
    if (!quiz)
        return;
    auto questions = quiz->getQuestions();
    // Every row of that artist that is set up gets the badge: two songs of one artist both show it.
    for (std::size_t i = 0; i < questions.size() && i < 5; ++i) {
        auto song = questions[i] ? questions[i]->getAnswerSong() : nullptr;
        if (!song || opt(song->getArtist()) != event.artist)
            continue;
        // A row that is not set up yet is passed over, and loses nothing: its own set-up asks
        // `_concerts` for the artist's results later.
        if (auto row = songRow(static_cast<int>(i)); row && _rowSetUp[i])
            showBandsInTownBadgeAndUpdateTextField(event.results, &event.artist, row);
    }
}

void ResultSongList::onPreviousOverlayClicked()
{
    play(SoundBundler::SoundButtonClick);
    auto songList = Screen::requirePart<rt::MovieClip>(gameResult(), "songList");
    // The card is taken down only while it still sits in the list. Its button is unhooked first,
    // because the lookup needs the card, which is released right after.
    if (_previousRoundCard && _previousRoundCard->parent().get() == songList.get()) {
        _heard.stopListening(Screen::requirePart(_previousRoundCard, "nextButton"), "click");
        UIUtils::removeFromParent(_previousRoundCard);
        _previousRoundCard.reset();
    }
    createBubbleSpeach();
}

// Puts the message between the overlay and the list: the bubble's callback starts the rows. With
// no message, or with chat off, the rows start straight away, so the list is not left waiting.
void ResultSongList::createBubbleSpeach()
{
    const auto quiz = _presenter ? _presenter->quizModel() : nullptr;
    std::string message = quiz ? opt(quiz->getMessage()) : std::string();
    if (!message.empty() && _chatEnabled) {
        removeBubbleSpeach();
        _message = BubbleSpeech::create(
            message,
            [weak = weakSelf(this)] {
                if (auto self = weak.lock())
                    self->showSongListResult();
            },
            true);
        _message->setX(-303.3);
        _message->setY(-537.35);
        gameResult()->addChild(_message);
    } else {
        showSongListResult();
    }
}

void ResultSongList::removeBubbleSpeach()
{
    auto gameOutro = _outro.lock();
    if (!_message || !gameOutro)
        return;
    // Climbs from the bubble through its parents and removes it only if the outro is among them.
    // If the climb ends elsewhere, the bubble and `_message` stay as they are.
    for (auto p = _message->parent(); p; p = p->parent())
        if (p.get() == gameOutro.get()) {
            UIUtils::removeFromParent(_message);
            _message.reset();
            return;
        }
}

// Leaves the first frame, where the list stands, and plays on. The frames that follow add the
// rows, and each row's arrival leads to `songAdded`.
void ResultSongList::showSongListResult()
{
    Screen::requirePart<rt::MovieClip>(gameResult(), "songList")->gotoAndPlay(2);
}

// `_count` is the index of the row that has just arrived, and it moves on at the end of the
// set-up, so showing and setting up address the same row.
void ResultSongList::songAdded()
{
    play(SoundBundler::SoundPop);
    show(songRow(_count), false);
    setupCurrentAnswerIfNeeded();
}

void ResultSongList::setupCurrentAnswerIfNeeded()
{
    // The bound is tested first because `_count` indexes `_rowSetUp`, which stands at 5 once the
    // last row is done.
    if (_count >= 5 || _rowSetUp[static_cast<std::size_t>(_count)])
        return;
    auto row = songRow(_count);
    // Returning here leaves `_count` unchanged, so the next event tries the same row again.
    if (!row)
        return;
    _rowSetUp[static_cast<std::size_t>(_count)] = true;
    const auto quiz = _presenter ? _presenter->quizModel() : nullptr;
    auto questions = quiz ? quiz->getQuestions() : Quiz::QuestionList();
    // With fewer questions than rows this is null. The row is then still shown and counted, but
    // gets no texts, pictures or points.
    auto question = _count < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(_count)] : nullptr;
    row->setVisible(true);
    // With its children shut to the mouse the row itself is the target of a click, and
    // `onSongClicked` reads the `position` member from that target.
    row->setMouseChildren(false);
    row->setMouseEnabled(true);
    if (question) {
        auto song = question->getAnswerSong();
        std::string artist = song ? song->getProposalFromType(std::string(Question::ARTIST_TYPE)) : std::string();
        setupCurrentAnswerTexts(row, question,
            _concerts ? _concerts->getResultsForArtist(artist) : std::make_shared<BandsInTownSearchResults>());
    }
    for (auto name : {"playerLike", "opponentLike"}) {
        auto like = Screen::requirePart<rt::MovieClip>(row, name);
        like->stop();
        like->setVisible(false);
    }
    if (question)
        setupCurrentAnswerPictures(row, question);
    _heard.listen(row, "click", [this](rt::Event& e) { onSongClicked(e); });
    if (question) {
        if (auto* symbol = dynamic_cast<Symbol*>(row.get()))
            symbol->trace(
                "[QuizResultScreen] song " + std::to_string(_count) + " " + std::to_string(question->getUserScore()));
        // Reports the user's half of the points. The opponent's half has already gone out from
        // `setupCurrentAnswerPictures`: for 700 against 450 the calls are `scored(0, 450)`, then
        // `scored(700, 0)`.
        _wiring.scored(question->getUserScore(), 0);
    }
    row->setMember("position", rt::Value(_count));
    // Moves on last, since the click position and the trace above need the index of this row.
    ++_count;
}

void ResultSongList::setupCurrentAnswerTexts(const std::shared_ptr<rt::MovieClip>& currentSong,
    const std::shared_ptr<Question>& currentQuestion, const std::shared_ptr<BandsInTownSearchResults>& results)
{
    auto song = currentQuestion ? currentQuestion->getAnswerSong() : nullptr;
    if (!song)
        return;
    std::string artist = song->getProposalFromType(std::string(Question::ARTIST_TYPE));
    std::string title = song->getProposalFromType(std::string(Question::SONG_TYPE));
    // The field has to grow with its text from the left edge, because the badge is placed by the
    // field's width.
    Screen::requirePart<rt::TextField>(currentSong, "artistTextfield")->setAutoSize("left");
    showBandsInTownBadgeAndUpdateTextField(results, &artist, currentSong);
    auto titleField = Screen::requirePart<rt::TextField>(currentSong, "songTextfield");
    titleField->setMouseEnabled(false);
    // Lengths count UTF-16 units, so a character outside the basic plane counts as two. A title of
    // 16 stays whole; one of 17 keeps its first 16 and gains three dots.
    if (rt::utf16Length(title) > 16)
        title = rt::utf16Substring(title, 0, 16) + "...";
    FontManager::setFormatedText(titleField, title);
}

// Serves both the row's set-up and a late concert answer, so it sets the name and the badge's
// visibility anew in either case. It changes nothing if an argument or the presenter is missing.
void ResultSongList::showBandsInTownBadgeAndUpdateTextField(const std::shared_ptr<BandsInTownSearchResults>& results,
    const std::string* artistName, const std::shared_ptr<rt::MovieClip>& songInfoMC)
{
    if (!songInfoMC || !artistName || !results || !_presenter)
        return;
    auto artistField = Screen::requirePart<rt::TextField>(songInfoMC, "artistTextfield");
    auto badge = Screen::requirePart(songInfoMC, "onTourBadge");
    // With no concert there is no badge to make room for, and the name is shown in full.
    if (results->count() < 1) {
        // Server names are shown as plain text, never read as markup.
        artistField->setText(*artistName);
        badge->setVisible(false);
        return;
    }
    // Beside a badge the name is cut after 14 units for a previous round and 17 for a current one.
    // A name of 15 is shortened in the first case and whole in the second.
    const std::size_t max = _presenter->isPreviousQuiz() ? 14 : 17;
    std::string name = *artistName;
    if (rt::utf16Length(name) > max)
        name = rt::utf16Substring(name, 0, static_cast<double>(max)) + "...";
    artistField->setText(name);
    badge->setVisible(true);
    TranslationManager::setText(Screen::requirePart<rt::TextField>(badge, "textfield"), "ON_TOUR_BTN");
    // Read after the name is written, so the width is that of the new text. A field at 50 that is
    // 120 wide puts the badge at 180.
    badge->setX(artistField->x() + artistField->width() + 10);
}

// Runs only for a row with a question. The question comes from the presenter's quiz, so
// `_presenter` is known to be set and is used without a check.
void ResultSongList::setupCurrentAnswerPictures(
    const std::shared_ptr<rt::MovieClip>& currentSong, const std::shared_ptr<Question>& q)
{
    // Dividing by 1000.0 keeps the fraction: 2350 ms is 2.35 seconds, where an integer division
    // would give 2.
    auto timeText = [](std::int32_t ms) { return decimal(ms / 1000.0) + "s"; };
    auto friendsPicture = Screen::requirePart<rt::MovieClip>(currentSong, "friendsPicture");
    if (_presenter->hasOpponentPlayed()) {
        friendsPicture->setVisible(true);
        if (q->getOpponentAnswerPosition() == q->getAnswerPosition()) {
            // The time is written before the clip plays, so it is already there when the answer's
            // frames begin. A wrong answer of the opponent gets no time.
            friendsPicture->setMember("answerTime", rt::Value(timeText(q->getOpponentAnswerTime())));
            friendsPicture->gotoAndPlay("CorrectAnswer");
        } else
            friendsPicture->gotoAndPlay("WrongAnswer");
        PictureManager::loadOtherUserPicture(opt(_presenter->opponentFacebookId()),
            _pvpStatus ? opt(_pvpStatus->getOpponentBrimId()) : "", UIUtils::loadPicture(70),
            Screen::requirePart(friendsPicture, "picture"), false);
        // Sent only for an opponent who has played, so a waiting opponent is given no points here.
        _wiring.scored(0, q->getOpponentScore());
    } else
        friendsPicture->setVisible(false);
    auto userPicture = Screen::requirePart<rt::MovieClip>(currentSong, "userPicture");
    userPicture->setMember("answerTime", rt::Value(timeText(q->getUserAnswerTime())));
    userPicture->gotoAndPlay(q->getUserAnswerPosition() == q->getAnswerPosition() ? "CorrectAnswer" : "WrongAnswer");
    PictureManager::loadMyUserPicture(UIUtils::loadPicture(70), Screen::requirePart(userPicture, "picture"));
    auto song = q->getAnswerSong();
    // The artwork may arrive after the list is gone, so the callback holds it weakly and then does
    // nothing.
    auto weak = weakSelf(this);
    PictureManager::loadArtwork(
        song.get(),
        [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onArtworkLoaded(data, container);
        },
        Screen::requirePart(currentSong, "cover"), false);
    // The button stays hidden until `showPlayButtons`.
    Screen::requirePart(currentSong, "playMusicButton")->setVisible(false);
}

// Centres the cover in its clip and cuts it to the clip's size with a mask. Without a bitmap, or
// with a container that is not a movie clip, the row keeps what it shows.
void ResultSongList::onArtworkLoaded(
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
    // The offset is worked out before the bitmap joins the clip, so its own size has no part in
    // the clip's. A bitmap 100 wide in a clip 60 wide starts at -20, and the mask hides 20 on
    // either side.
    bitmap->setX((clip->width() - bitmap->width()) * 0.5);
    bitmap->setY((clip->height() - bitmap->height()) * 0.5);
    clip->addChild(bitmap);
    bitmap->setMask(mask);
}

void ResultSongList::onSongClicked(rt::Event& event)
{
    // Taps wait until the five rows are set up and the likes are done. If `likesDone` was not
    // supplied, they stay closed.
    if (_count < 5 || !_wiring.likesDone || !_wiring.likesDone())
        return;
    auto* row = dynamic_cast<rt::DisplayObject*>(event.target());
    if (!row)
        return;
    int position = row->getMember("position").toInt32();
    const auto quiz = _presenter ? _presenter->quizModel() : nullptr;
    auto questions = quiz ? quiz->getQuestions() : Quiz::QuestionList();
    // Rows beyond the last question also carry a position, so it is checked against the list.
    // Passing this test also means that `quiz` is set, as without a quiz the list is empty.
    if (position < 0 || position >= static_cast<int>(questions.size())
        || !questions[static_cast<std::size_t>(position)])
        return;
    play(SoundBundler::SoundButtonClick);
    auto* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showSongDetailScreen(
            questions[static_cast<std::size_t>(position)]->getAnswerSong(), false, quiz->getPlaylistId(), false);
}

void ResultSongList::showPlayButtons()
{
    // Stops at the first row the timeline has not brought in, or after index 4, so a sixth row is
    // not looked up.
    for (int i = 0; auto row = songRow(i); ++i) {
        Screen::requirePart(row, "playMusicButton")->setVisible(true);
        if (i == 4)
            break;
    }
}

void ResultSongList::pauseSongPlayback()
{
}

void ResultSongList::stopSongPlayback()
{
    Logger::info("[QuizResultScreen]", "Entering songStopPlayback()");
    Logger::info("[QuizResultScreen]", "Exiting songStopPlayback()");
}

} // namespace brimble
