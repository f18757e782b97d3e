/*
 * Shows the weekly tournament summary: how many games were played, against how many opponents, and
 * what share of them were beaten. On the first arrival the week's statuses are tallied, the
 * summary clip is built, and its timeline is set going. From then on the timeline drives the
 * screen: it dispatches named events as its parts come in, and the handlers fill the texts, turn
 * the pie, lay out the beaten opponents' pictures and count up the reward. The tallies made at
 * arrival are shared by these handlers, so they must be complete before playback starts. Per-frame
 * work runs through ENTER_FRAME listeners that are added and removed as each stage begins and
 * ends.
 */
#include "ui/screens/result/ResetWeeklyScoreAnimation.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/UserFlagsController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/ScreenshotData.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/RadialBackground.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/scroll/HorizontalScrollController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimble {

namespace {

// Stays silent when there is no sound manager, so callers need no check of their own.
void play(std::string_view sound)
{
    if (auto* sounds = SoundManager::instance())
        sounds->play(sound);
}

// The summary's timeline shows its later parts only on the frames where they play.
constexpr std::string_view FROM_FRAME_14_TO_47 = "the summary's timeline holds it on frames 14 to 47 only";
// These texts go to part() as the reason a lookup may find nothing, and the callers test its
// result. Handlers that run on the very frame a child comes in use requirePart instead.
constexpr std::string_view FROM_FRAME_38 = "the summary's timeline holds it from frame 38 only";
constexpr std::string_view FROM_FRAME_43_TO_47 = "the summary's timeline holds it on frames 43 to 47 only";
constexpr std::string_view FROM_FRAME_43 = "the summary's timeline holds it from frame 43 only";
constexpr std::string_view FROM_FRAME_61 = "the summary's timeline holds it from frame 61 only";

std::string decimal(double n)
{
    return rt::numberToString(n);
}

// Caps the index at the end of the child list, since addChildAt takes no index past it. Asking for
// index 19 in a parent with 12 children puts the child at 12, on top of the rest.
void addAt(rt::DisplayObjectContainer& parent, const std::shared_ptr<rt::DisplayObject>& child, int index)
{
    parent.addChildAt(child, std::min(index, parent.numChildren()));
}

// The count read as one player or as several: "1 players" reads as a slip.
std::string_view peopleKey(int count)
{
    // Zero takes the plural key, as does a count of two or more.
    return count == 1 ? "PERSON_DESC" : "PEOPLE_DESC";
}

// The overlay is found again by this name on the next call, so one shape is redrawn on the pie
// instead of a new one being stacked on each frame.
constexpr std::string_view WON_SHARE = "wonShare";

// The pie's art is one plain disc on every frame: the share beaten is laid over it in the won
// colour, from the top clockwise, as far as the frame the pie stands on (frame n, n percent).
void drawWonShare(rt::MovieClip& diagram, int percent)
{
    auto share = std::dynamic_pointer_cast<rt::Shape>(diagram.getChildByName(WON_SHARE));
    if (!share) {
        share = rt::Shape::create();
        share->setName(std::string(WON_SHARE));
        diagram.addChild(share);
    }
    auto& g = share->graphics();
    // The wedge is drawn from scratch each time, and clearing comes before the zero check so that
    // a share of 0 leaves the plain disc showing.
    g.clear();
    percent = std::clamp(percent, 0, 100);
    if (percent == 0)
        return;
    constexpr double radius = 177;
    g.beginFill(0xFDC83D, 1);
    // At 100 percent the wedge's two straight edges would fall on the same radius, so the full
    // share is drawn as a circle.
    if (percent == 100) {
        g.drawCircle(0, 0, radius);
    } else {
        g.moveTo(0, 0);
        // One point per percent keeps the rim round at the pie's size.
        for (int p = 0; p <= percent; ++p) {
            // A quarter turn is taken off because angle 0 points right, while the share starts at
            // the top. With y growing downwards the angle runs clockwise: p = 0 gives (0, -177)
            // and p = 25 gives (177, 0).
            const double a = p * 2 * std::numbers::pi / 100 - std::numbers::pi / 2;
            g.lineTo(radius * std::cos(a), radius * std::sin(a));
        }
        g.lineTo(0, 0);
    }
    g.endFill();
}

} // namespace

std::shared_ptr<ResetWeeklyScoreAnimation> ResetWeeklyScoreAnimation::create()
{
    return std::shared_ptr<ResetWeeklyScoreAnimation>(new ResetWeeklyScoreAnimation());
}

// The scroll control is released here too, for a screen destroyed without onLeave. That method
// does not clear the pointer, so after a normal leave this is a second call on the same
// controller.
ResetWeeklyScoreAnimation::~ResetWeeklyScoreAnimation()
{
    if (scroll)
        scroll->removeScrollControll();
}

const rt::ClassInfo& ResetWeeklyScoreAnimation::classInfo() const
{
    // The static reference makes the declaration run once, on the first call; later calls return
    // the same class info.
    static const rt::ClassInfo& info = declareScreenClass(
        "ui.quiz::ResetWeeklyScoreAnimation", nullptr, [] { return std::static_pointer_cast<rt::Sprite>(create()); });
    return info;
}

void ResetWeeklyScoreAnimation::registerScreen(ScreenRegistry& registry)
{
    // The throwaway instance is there to call classInfo, so that the class is declared at
    // registration and not first when the screen is opened.
    create()->classInfo();
    registry.ResetWeeklyScoreAnimation.factory = []() -> std::shared_ptr<rt::Sprite> { return create(); };
}

// Gives an empty list when the game, the session or its list is absent, which computeData then
// treats as a week without opponents. The vector is a copy, but its entries are the session's own
// status objects.
std::vector<std::shared_ptr<PvPStatus>> ResetWeeklyScoreAnimation::pvpStatusArray() const
{
    auto* game = IGame::instance();
    auto session = game ? game->session() : nullptr;
    auto list = session ? session->getPvpStatusArray() : nullptr;
    return list ? *list : std::vector<std::shared_ptr<PvPStatus>>();
}

// Rebuilds the tallies from the previous week's scores. An opponent with scores 3 and 2 adds 5 to
// gamesPlayed and 1 to both numberOpponent and numberOfWin. wonOpponentArray gets one non-null
// entry per win, so its size equals numberOfWin, and the picture layout relies on that. With no
// opponents it asks for the main screen itself, and the caller has to stop there.
void ResetWeeklyScoreAnimation::computeData()
{
    gamesPlayed = 0;
    numberOpponent = 0;
    numberOfWin = 0;
    wonOpponentArray.clear();
    for (const auto& status : pvpStatusArray()) {
        if (!status)
            continue;
        const int u = status->getUserPreviousWeeklyScore();
        const int o = status->getOpponentPreviousWeeklyScore();
        // An opponent with no points on either side was not met that week. Without this skip, 0
        // against 0 would pass the tie rule below and count as a win.
        if (u == 0 && o == 0)
            continue;
        gamesPlayed += u + o;
        ++numberOpponent;
        // A tie counts as beaten.
        if (u >= o) {
            wonOpponentArray.push_back(status);
            ++numberOfWin;
        }
    }
    if (numberOpponent == 0)
        if (auto* game = IGame::instance())
            game->showMainScreen();
}

void ResetWeeklyScoreAnimation::onArrive()
{
    // The summary plays once: a later stay finds it where it stopped.
    if (_played)
        return;
    // Set before the early returns below, so an arrival that ends in one of them still counts as
    // the single showing.
    _played = true;
    auto* game = IGame::instance();
    // The flag is deleted before the tally, so it goes even when there turns out to be nothing to
    // show.
    if (game && game->userFlagsController())
        game->userFlagsController()->deleteFlags({"weeklyResetShouldShow"});
    computeData();
    // Nobody was played this week: the main screen is on its way, there is nothing to sum up.
    if (numberOpponent == 0)
        return;
    // Whole percent, rounded down: 2 wins out of 3 give 66, and 100 is reached only when all
    // opponents were beaten. The check above keeps the divisor from being 0.
    percentFrame = numberOfWin * 100 / numberOpponent;
    // Frames the pie skips on each tick, about one per 32 percent, so that a large share does not
    // take proportionally longer to fill. 15 percent gives 0, 60 gives 2 and 100 gives 3.
    frameSkipped = rt::toInt32(0.5 + percentFrame * 0.03125);

    addChild(RadialBackground::create());

    weeklyReward = SymbolLibrary::instance().createAs<rt::MovieClip>("WeeklyReward");
    // The timeline listeners are added after this check, so the handlers they call can use
    // weeklyReward without testing it.
    if (!weeklyReward)
        return;
    addChild(weeklyReward);
    scaleRatio = UIUtils::scaleRatio;
    weeklyReward->setScaleX(scaleRatio);
    weeklyReward->setScaleY(scaleRatio);
    // The summary is centred on the stage, so x = 0 inside it is the middle of the screen. The
    // coordinates used for the lines and the yellow band depend on this.
    weeklyReward->setX(UIUtils::stageWidth * 0.5);
    weeklyReward->setY(UIUtils::stageHeight * 0.5);
    weeklyReward->addEventListener("WAITING_FOR_EXIT", this, &ResetWeeklyScoreAnimation::addExitButtonListener);
    weeklyReward->addEventListener("WAITING_FOR_NEXT", this, &ResetWeeklyScoreAnimation::startSlidingAnimation);
    weeklyReward->addEventListener("NEXT_BUTTON_ADDED", this, &ResetWeeklyScoreAnimation::addNextButtonListener);
    weeklyReward->addEventListener("DIAGRAM_ADDED", this, &ResetWeeklyScoreAnimation::startFillingDiagram);
    weeklyReward->addEventListener("YELLOW_BACKGROUND_ADDED", this, &ResetWeeklyScoreAnimation::expandYellowBackground);
    weeklyReward->addEventListener("POWERUP_WON_ADDED", this, &ResetWeeklyScoreAnimation::showPowerupWon);
    weeklyReward->addEventListener("SWITCH_POWERUP", this, &ResetWeeklyScoreAnimation::switchPowerup);
    requirePart<rt::TextField>(weeklyReward, "gamePlayed.textfield")->setText(decimal(gamesPlayed));
    requirePart<rt::TextField>(weeklyReward, "opponentNumber.textfield")->setText(decimal(numberOpponent));
    TranslationManager::setText(
        requirePart<rt::TextField>(weeklyReward, "weeklyHeader.textfield"), "WEEKLY_TOURNAMENT_RESULT_TITLE");
    TranslationManager::setText(
        requirePart<rt::TextField>(weeklyReward, "gamesPlayedText.textfield"), "GAME_PLAYED_DESC");
    TranslationManager::setText(requirePart<rt::TextField>(weeklyReward, "WithText.textfield"), "WITH_DESC");
    TranslationManager::setText(
        requirePart<rt::TextField>(weeklyReward, "peopleText.textfield"), peopleKey(numberOpponent));
    // Playback starts last, once the listeners are in place and the opening texts are set, so that
    // no timeline event goes by unheard.
    weeklyReward->gotoAndPlay(2);
}

void ResetWeeklyScoreAnimation::onLeave()
{
    if (scroll)
        scroll->removeScrollControll();
}

// Runs on DIAGRAM_ADDED: starts the pie filling, then labels the lost and won panels and draws the
// lines that tie them to the pie. Each label's text must be set before its panel is made, because
// addPanel sizes the panel by the label's line count.
void ResetWeeklyScoreAnimation::startFillingDiagram()
{
    weeklyReward->addEventListener(rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::onFillPieEnterFrame);
    // The timeline announces the panels on the frame they come in.
    auto lost = requirePart(weeklyReward, "lostPanel");
    requirePart<rt::TextField>(lost, "amount")->setText(decimal(numberOpponent - numberOfWin));
    TranslationManager::setText(
        requirePart<rt::TextField>(lost, "peopleTextfield"), peopleKey(numberOpponent - numberOfWin));
    TranslationManager::setText(requirePart<rt::TextField>(lost, "textfield"), "LOST_AGAINST_DESC");
    createBlackPanel(requirePart<rt::TextField>(lost, "textfield"));
    auto won = requirePart(weeklyReward, "winPanel");
    requirePart<rt::TextField>(won, "amount")->setText(decimal(numberOfWin));
    TranslationManager::setText(requirePart<rt::TextField>(won, "peopleTextfield"), peopleKey(numberOfWin));
    TranslationManager::setText(requirePart<rt::TextField>(won, "textfield"), "WON_AGAINST_DESC");
    createYellowPanel(requirePart<rt::TextField>(won, "textfield"));
    createArrow();
}

// Moves the pie towards its target by 1 + frameSkipped frames a tick and redraws the share to
// match. For 60 percent it goes 1, 4, 7 and so on to 58, then 60, where the cap stops it from
// overshooting. The tick after that finds the pie on its target and removes the listener.
void ResetWeeklyScoreAnimation::onFillPieEnterFrame()
{
    auto diagram = part<rt::MovieClip>(weeklyReward, "diagram", FROM_FRAME_14_TO_47);
    // The pie has no frame 0: with nobody beaten it rests on frame 1, its first.
    const int target = std::max(percentFrame, 1);
    // A missing pie also ends the listener: the timeline has moved past the frames that hold it,
    // so there is nothing left to fill.
    if (!diagram || diagram->currentFrame() == target) {
        // The target is at least 1 even when nobody was beaten, so the share is capped by
        // percentFrame to keep a 1 percent sliver from showing at 0.
        if (diagram)
            drawWonShare(*diagram, std::min(target, percentFrame));
        weeklyReward->removeEventListener(
            rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::onFillPieEnterFrame);
        return;
    }
    const int next = std::min(diagram->currentFrame() + 1 + frameSkipped, target);
    diagram->gotoAndStop(next);
    drawWonShare(*diagram, std::min(next, percentFrame));
    // The list counts the sounds played so far and is created together with the first one, on the
    // first tick that moves the pie. A pie already resting on its target therefore fills without
    // sound.
    if (!playedPieSound) {
        playedPieSound = std::make_shared<std::vector<int>>();
        play(SoundBundler::SoundFillDiagram);
        playedPieSound->push_back(next);
    }
    // Adds about one sound per 8 percent filled, at most one a tick. The first sound already
    // covers frames up to 15, so the second comes once the pie reaches 16, where 16 * 0.125 = 2
    // exceeds the single entry.
    if (static_cast<int>(playedPieSound->size()) < rt::toInt32(next * 0.125)) {
        play(SoundBundler::SoundFillDiagram);
        playedPieSound->push_back(next);
    }
}

// Draws a rounded box behind a label. The x and y go into the drawing itself, so the shape's own
// position starts at 0. When the text wraps to two lines the box is 55 high instead of 35, and
// label and box both move up by 25 to stay together.
void ResetWeeklyScoreAnimation::addPanel(
    const std::shared_ptr<rt::TextField>& textfield, std::uint32_t color, double x, double y)
{
    if (!textfield || !textfield->parent())
        return;
    const bool twoLines = textfield->numLines() >= 2;
    auto panel = rt::Shape::create();
    panel->graphics().beginFill(color, 1);
    panel->graphics().drawRoundRect(x, y, 151, twoLines ? 55 : 35, 5, 5);
    panel->graphics().endFill();
    // Behind its label even where the art holds fewer children than the slot's index.
    auto& parent = *textfield->parent();
    // Inserting at the label's own index, or lower, pushes the label up by one, so the box ends up
    // behind it. A label at index 1 moves to 2 with the box at 1.
    addAt(parent, panel, std::min(3, parent.getChildIndex(textfield)));
    if (twoLines) {
        textfield->setY(textfield->y() - 25);
        panel->setY(panel->y() - 25);
    }
}

void ResetWeeklyScoreAnimation::createBlackPanel(const std::shared_ptr<rt::TextField>& textfield)
{
    addPanel(textfield, 0x5C5C5C, 0, 0);
}

void ResetWeeklyScoreAnimation::createYellowPanel(const std::shared_ptr<rt::TextField>& textfield)
{
    addPanel(textfield, 0xFDC83D, -48.55, -36);
}

// Draws one line from each panel to its part of the pie's rim. A side with no share gets no line:
// the grey one is left out at 100 percent, the yellow one at 0.
void ResetWeeklyScoreAnimation::createArrow()
{
    if (!weeklyReward)
        return;
    auto pointAt = [](double percent) {
        double a = percent * 2 * std::numbers::pi / 100;
        // The centre (0.45, -29.7) is in the summary's coordinates, and the angle runs as in
        // drawWonShare: 10 percent lands at about (104.5, -172.9).
        return rt::Point(
            0.45 + 177 * std::cos(a - std::numbers::pi / 2), -29.7 + 177 * std::sin(a - std::numbers::pi / 2));
    };
    auto line = [&](std::uint32_t color, double fromX, double percent, int index) {
        auto shape = rt::Shape::create();
        shape->graphics().lineStyle(4, color, 1, false, "normal", "", "", 3);
        shape->graphics().moveTo(fromX, -243.5);
        auto to = pointAt(percent);
        shape->graphics().lineTo(to.x, to.y);
        addAt(*weeklyReward, shape, index);
        return shape;
    };
    if (percentFrame <= 99) {
        double middle = percentFrame + (100 - percentFrame) * 0.5;
        // The line aims at the middle of the lost share, but moves to 87 percent when that middle
        // lies before 85. At 60 percent won the middle is 80, so it ends at 87; at 80 won the
        // middle is 90 and is kept. Whenever 87 is used the won share is below 70, so the point
        // still lies in the lost part.
        arrow = line(0x5C5C5C, -188.65, middle < 85 ? 87 : middle, 18);
    }
    if (percentFrame >= 1) {
        double middle = percentFrame * 0.5;
        // The end point goes no further round than 10 percent: a won share of 60 has its middle at
        // 30 and is drawn to 10, while a share of 12 keeps its middle of 6.
        yellowArrow = line(0xFDC83D, 170, middle > 10 ? 10 : middle, 19);
    }
}

void ResetWeeklyScoreAnimation::expandYellowBackground()
{
    createYellowBackground();
    addsFriendsPictures();
    TranslationManager::setText(requirePart<rt::TextField>(weeklyReward, "youWonAgainstText"), "YOU_WON_AGAINST_DESC");
}

void ResetWeeklyScoreAnimation::createYellowBackground()
{
    if (!weeklyReward)
        return;
    // The band is a child of the scaled summary, so the stage width is divided by the scale to
    // span the screen exactly. With a stage of 1080 and a ratio of 1.5 it is 720 units wide.
    const double width = UIUtils::stageWidth / scaleRatio;
    yellowBackground = rt::Shape::create();
    yellowBackground->graphics().beginFill(0xFDC83D, 1);
    yellowBackground->graphics().drawRect(0, 0, width, 130);
    yellowBackground->graphics().endFill();
    // Behind the pictures it frames, wherever the art puts them.
    int index = 21;
    if (auto pictureList = part(weeklyReward, "pictureList", FROM_FRAME_38);
        pictureList && pictureList->parent() == weeklyReward)
        index = std::min(index, weeklyReward->getChildIndex(pictureList));
    addAt(*weeklyReward, yellowBackground, index);
    // Half the width to the left of the summary's centre is the left edge of the stage. The y set
    // next holds until repositionYellowBackground begins to move the band.
    yellowBackground->setX(-width / 2);
    yellowBackground->setY(225);
}

// Lays out one photo per beaten opponent, or a consoling text when there is none. It is called
// both when the band expands and when the next button is clicked. The flag keeps the photos from
// being added twice, and it stays unset if the list is not on the timeline yet, so that the later
// call can still fill it.
void ResetWeeklyScoreAnimation::addsFriendsPictures()
{
    auto pictureList = part<rt::MovieClip>(weeklyReward, "pictureList", FROM_FRAME_38);
    auto container = pictureList ? requirePart<rt::DisplayObjectContainer>(pictureList, "container") : nullptr;
    if (hasAddedFriendsPictures || !pictureList || !container)
        return;
    const double width = numberOfWin * 136.0;
    // Photos sit 136 units apart and are centred in a width of 720 while they fit. Three take 408
    // and start at 156; six take 816 and start at 0, with the rest running off to the right.
    const int firstX = width < 720 ? rt::toInt32(360 - width / 2) : 0;
    // Puts the container's origin at the stage's left edge, wherever the picture list itself
    // stands.
    container->setX(pictureList->globalToLocal(rt::Point(0, 0)).x);
    for (std::size_t i = 0; i < wonOpponentArray.size(); ++i) {
        const auto& status = wonOpponentArray[i];
        auto photo = SymbolLibrary::instance().createAs<rt::MovieClip>("WeeklyProfilePhoto");
        if (!photo)
            continue;
        photo->setX(firstX + static_cast<double>(i) * 136);
        photo->setY(10);
        FontManager::setFormatedText(requirePart<rt::TextField>(photo, "textfield"), status->getOpponentName());
        container->addChild(photo);
        ProfilePicture::replace(requirePart(photo, "picture"), status->getOpponentBrimId().value_or(""),
            status->getOpponentFacebookId().value_or(""), status->getIsOpponentVip() ? "vip" : "white");
    }
    hasAddedFriendsPictures = true;
    if (numberOfWin == 0) {
        auto text = rt::TextField::create();
        text->setWidth(600);
        text->setHeight(105);
        text->setMultiline(true);
        text->setWordWrap(true);
        text->setSelectable(false);
        rt::TextFormat format;
        format.color = 0x3F3F3F;
        format.size = 25;
        format.font = "Futura Medium";
        format.align = "center";
        format.leading = 2;
        text->setDefaultTextFormat(format);
        // Taking off the container's own x, and then half the text's width of 600, centres the
        // text on the picture list's origin.
        text->setX(-container->x() - 300);
        text->setY(10);
        TranslationManager::setText(text, "BETTER_LUCK_NEXT_TIME");
        container->addChild(text);
    }
}

void ResetWeeklyScoreAnimation::addNextButtonListener()
{
    // The timeline announces the buttons on the frame they come in.
    requirePart(weeklyReward, "nextButton")
        ->addEventListener("click", this,
            numberOfWin > 0 ? &ResetWeeklyScoreAnimation::showRewardAmount : &ResetWeeklyScoreAnimation::exitScreen);
    requirePart(weeklyReward, "showOffButton")
        ->addEventListener("click", this, &ResetWeeklyScoreAnimation::takeScreenshot);
    TranslationManager::setText(requirePart<rt::TextField>(weeklyReward, "showOffButton.textfield"), "SHOW_OFF");
}

// Sets up scrolling when there are more than four pictures. It is called from the timeline and
// again from showRewardAmount, but only the first call can start anything, because the flag is set
// at the end even when the conditions fail. The yellow band must exist by then, as the viewport is
// measured from it.
void ResetWeeklyScoreAnimation::startSlidingAnimation()
{
    auto pictureList = part<rt::MovieClip>(weeklyReward, "pictureList", FROM_FRAME_38);
    auto container = pictureList ? requirePart(pictureList, "container") : nullptr;
    if (numberOfWin > 4 && !hasStartedSlidingAnimation && pictureList && container && yellowBackground) {
        scroll = HorizontalScrollController::create();
        auto top = yellowBackground->localToGlobal(rt::Point(yellowBackground->x(), yellowBackground->y()));
        rt::Rectangle viewport(0, top.y - 10, pictureList->width(), yellowBackground->height());
        try {
            scroll->addScrollControll(container, pictureList, viewport);
            weeklyReward->addEventListener(rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::slidePictures);
        } catch (const std::exception& e) {
            Logger::warn("ResetWeeklyScoreAnimation", e.what());
            // Dropping the controller after a failed setup leaves the pictures standing still, and
            // the leave and destructor code then has nothing to release. The sliding listener was
            // not added either, since that line comes after the call that threw.
            scroll.reset();
        }
    }
    hasStartedSlidingAnimation = true;
}

void ResetWeeklyScoreAnimation::slidePictures()
{
    if (scroll)
        scroll->autoSlide();
}

// Moves from the pie to the reward part. The band and the pictures are made here if the timeline
// had not brought them in before the click. If sliding had already begun it stops for good,
// because startSlidingAnimation will not add its listener a second time.
void ResetWeeklyScoreAnimation::showRewardAmount()
{
    play(SoundBundler::SoundButtonClick);
    weeklyReward->removeEventListener(rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::slidePictures);
    weeklyReward->gotoAndPlay("ClickedNext");
    if (!yellowBackground)
        createYellowBackground();
    for (auto* line : {&arrow, &yellowArrow})
        if (*line && (*line)->parent().get() == weeklyReward.get())
            weeklyReward->removeChild(*line);
    addsFriendsPictures();
    startSlidingAnimation();
    weeklyReward->addEventListener(
        rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::repositionYellowBackground);
}

// Keeps the band 20 units above the picture list on each frame while the timeline moves the list.
// switchPowerup ends this.
void ResetWeeklyScoreAnimation::repositionYellowBackground()
{
    auto pictureList = part(weeklyReward, "pictureList", FROM_FRAME_38);
    if (yellowBackground && pictureList)
        yellowBackground->setY(pictureList->y() - 20);
}

void ResetWeeklyScoreAnimation::switchPowerup()
{
    weeklyReward->removeEventListener(
        rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::repositionYellowBackground);
    TranslationManager::setText(requirePart<rt::TextField>(weeklyReward, "powerupsTextfield"), "POWER_UPS_EARNED");
    if (auto container = part<rt::DisplayObjectContainer>(weeklyReward, "pictureList.container", FROM_FRAME_38))
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto photo = std::dynamic_pointer_cast<rt::MovieClip>(container->getChildAt(i)))
                photo->gotoAndPlay(2);
    play(SoundBundler::SoundPowerUpsWon);
}

void ResetWeeklyScoreAnimation::showPowerupWon()
{
    // The timeline announces the count on the frame it comes in.
    requirePart<rt::TextField>(weeklyReward, "powerupWon.textfield")->setText("0");
    weeklyReward->addEventListener(rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::onPowerUpEnterFrame);
}

// Counts the reward up to numberOfWin within MAX_FRAMES_FOR_POWERUP ticks, then writes the exact
// number and adds a glow to the background and icon. The tick count goes on even while the text is
// missing, so the listener is sure to end.
void ResetWeeklyScoreAnimation::onPowerUpEnterFrame()
{
    auto text = part<rt::TextField>(weeklyReward, "powerupWon.textfield", FROM_FRAME_61);
    if (countFrames < MAX_FRAMES_FOR_POWERUP) {
        double read = text ? rt::parseInt(text->text(), 10) : 0;
        const int current = std::isnan(read) ? 0 : rt::toInt32(read);
        // Shares what is left over the ticks that are left, rounding down. With 7 to go and 10
        // ticks left the step is 0 for three ticks, then 1 on each of the last seven. The test
        // above keeps the divisor at 1 or more.
        const int step = (numberOfWin - current) / (MAX_FRAMES_FOR_POWERUP - countFrames);
        ++countFrames;
        if (text)
            text->setText(decimal(current + step));
        return;
    }
    weeklyReward->removeEventListener(rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::onPowerUpEnterFrame);
    if (text)
        text->setText(decimal(numberOfWin));
    rt::GlowFilter back;
    back.color = 0xFDC83D;
    // The blur grows with the summary's scale: at a ratio of 1.5 it is 60 here and 75 for the
    // icon.
    back.blurX = back.blurY = 40 * scaleRatio;
    back.strength = 1.5;
    back.quality = 1;
    if (auto background = part(weeklyReward, "powerupWon.background", FROM_FRAME_61))
        background->setFilters({back});
    rt::GlowFilter icon;
    icon.color = 0xFFFFCC;
    icon.blurX = icon.blurY = 50 * scaleRatio;
    icon.strength = 1;
    icon.quality = 1;
    if (auto picture = part(weeklyReward, "powerupWon.icon", FROM_FRAME_61))
        picture->setFilters({icon});
}

void ResetWeeklyScoreAnimation::addExitButtonListener()
{
    // The timeline announces the button on the frame it comes in.
    requirePart(weeklyReward, "exitButton")->addEventListener("click", this, &ResetWeeklyScoreAnimation::exitScreen);
    TranslationManager::setText(requirePart<rt::TextField>(weeklyReward, "exitButton.textfield"), "NEXT_BTN");
}

// Reached from the exit button, and from the next button when nobody was beaten. The main screen
// is asked for first, so that the challenge details and any special event come after it.
void ResetWeeklyScoreAnimation::exitScreen()
{
    // Holds a reference to this screen until the method returns, since switching to the main
    // screen may drop the others while this code is still running.
    auto keep = sharedDisplayObject();
    play(SoundBundler::SoundButtonClick);
    weeklyReward->removeEventListener(rt::Event::ENTER_FRAME, this, &ResetWeeklyScoreAnimation::slidePictures);
    auto* game = IGame::instance();
    if (game)
        game->showMainScreen();
    if (GameConstants::randomVersion == 1)
        if (auto* pvp = PvPController::instance())
            pvp->showNewChallengeDetails();
    if (game && game->sessionController())
        game->sessionController()->displaySpecialEventIfNecessary();
}

// Hides the two buttons so that they do not appear in the picture. They come back in
// onScreenshotTaken, so that callback has to run for the player to go on.
void ResetWeeklyScoreAnimation::takeScreenshot()
{
    if (auto b = part(weeklyReward, "showOffButton", FROM_FRAME_43))
        b->setVisible(false);
    if (auto b = part(weeklyReward, "nextButton", FROM_FRAME_43_TO_47))
        b->setVisible(false);
    // The callback holds a weak reference, so a pending screenshot does not keep the screen alive.
    // If the screen is gone when the picture arrives, nothing is done with it.
    std::weak_ptr<ResetWeeklyScoreAnimation> weak = weakSelf(this);
    UIUtils::takeScreenshot(weak.lock(), [weak](const std::shared_ptr<rt::BitmapData>& shot) {
        if (auto self = weak.lock())
            self->onScreenshotTaken(shot);
    });
}

void ResetWeeklyScoreAnimation::onScreenshotTaken(const std::shared_ptr<rt::BitmapData>& bitmapData)
{
    std::string description = TranslationManager::getText("SCREENSHOT_WEEKLY_SCORE_DESCRIPTION");
    // Each call fills in the first occurrence of its placeholder; a second one in the same
    // translation would stay as written.
    description = rt::replaceFirst(description, "{numbergames}", decimal(gamesPlayed));
    description = rt::replaceFirst(description, "{numberplayers}", decimal(numberOpponent));
    description = rt::replaceFirst(description, "{numberlost}", decimal(numberOpponent - numberOfWin));
    description = rt::replaceFirst(description, "{numberwon}", decimal(numberOfWin));
    // Translations carry line breaks as a backslash followed by n, which are turned into real ones
    // here.
    description = UIUtils::replaceAll(description, "\\n", "\n");
    std::string twitter = TranslationManager::getText("SCREENSHOT_WEEKLY_SCORE_TWITTER_TEXT");
    twitter = rt::replaceFirst(twitter, "{numbergames}", decimal(gamesPlayed));
    twitter = rt::replaceFirst(twitter, "{numberwon}", decimal(numberOfWin));
    auto data = std::make_shared<ScreenshotData>();
    data->screenshot = bitmapData;
    data->description = description;
    data->twitterDefaultText = twitter;
    if (auto* screenshots = ScreenshotController::instance())
        screenshots->showScreenshotPublishOptions(data);
    // The timeline may have moved on since the buttons were hidden, so each is looked up afresh
    // and skipped if it is no longer there.
    if (auto b = part(weeklyReward, "showOffButton", FROM_FRAME_43))
        b->setVisible(true);
    if (auto b = part(weeklyReward, "nextButton", FROM_FRAME_43_TO_47))
        b->setVisible(true);
}

} // namespace brimble
