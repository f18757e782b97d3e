/*
 * Draws a pairing's statistics: a panel of the playlists each player chose most, for the current
 * week or for all weeks, and under it a block with score bars and a graph of the last five weeks.
 * update() stores the weeks, oldest first with the current one last, and builds a new content
 * sprite. A tap on a tab changes _currentState and refills that same sprite through
 * createContent(). The building steps run from the top down: each takes a y and returns the bottom
 * of what it added, from which the next one starts. Tooltips of the graph's points go on the
 * stage, outside the screen's own tree, and have to be removed separately.
 */
#include "ui/screens/chat/StatsScreen.h"

#include "art/SymbolLibrary.h"
#include "core/display/Futura.h"
#include "core/display/FuturaBold.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/WeeklyStats.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextFormat.h"
#include "ui/GraphPoint.h"
#include "ui/ScreenLayout.h"
#include "ui/StatsTooltip.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>

namespace brimble {

RT_DISPLAY_CLASS_INFO(StatsScreen, "ui.screens.chat::StatsScreen")

namespace {

constexpr std::uint32_t TITLE_COLOR = 0x4C626D;

void addDropShadow(const std::shared_ptr<rt::DisplayObject>& block)
{
    rt::DropShadowFilter shadow;
    shadow.distance = 4;
    shadow.angle = 45;
    shadow.color = 0x000000;
    shadow.alpha = 1;
    shadow.blurX = 5;
    shadow.blurY = 5;
    shadow.strength = 0.3;
    shadow.quality = 1;
    block->setFilters({shadow});
}

// Caps the text, and with it the width the columns must leave for it: 999 stays "999", 1000
// becomes "+999".
std::string amountText(int count)
{
    return count < 1000 ? std::to_string(count) : "+999";
}

// Lets callers pass a field that may be null; nothing happens then.
void setText(const std::shared_ptr<rt::TextField>& field, const std::string& text)
{
    if (field)
        field->setText(text);
}

// The playlists one player chose in the week, most chosen first, those of equal count in the
// server's order.
std::vector<ChosenPlaylist> chosenBy(const WeeklyStats& week, std::int32_t WeeklyPlaylistCount::*player)
{
    // player points to a member of the playlist count, so the same code serves both sides:
    // &WeeklyPlaylistCount::user picks the user's number, ::opponent the other. Playlists with a
    // count of 0 are left out, so the result may be empty.
    std::vector<ChosenPlaylist> chosen;
    for (const auto& played : week.playlists)
        if (played.*player > 0)
            chosen.push_back({played.name, played.*player});
    // The sort must be stable, or playlists of equal count could change places from one build to
    // the next.
    std::stable_sort(chosen.begin(), chosen.end(),
        [](const ChosenPlaylist& a, const ChosenPlaylist& b) { return a.count > b.count; });
    return chosen;
}

} // namespace

// The screen comes back without content; the first update() builds it.
std::shared_ptr<StatsScreen> StatsScreen::create(
    const std::shared_ptr<PvPStatus>& pvpStatus, const std::shared_ptr<User>&)
{
    return std::shared_ptr<StatsScreen>(new StatsScreen(pvpStatus));
}

StatsScreen::StatsScreen(const std::shared_ptr<PvPStatus>& pvpStatus)
    : _pvpStatus(pvpStatus)
{
}

StatsScreen::~StatsScreen() = default;

// Turns a count into a frame from 1 to 100 for a row's bar, measured against the largest count of
// both players.
int StatsScreen::barFrame(int count, int maxCount)
{
    // Without a positive maximum there is no proportion to show, and the division below would fail
    // on 0.
    if (maxCount <= 0)
        return 1;
    // The product is formed in 64 bits: a count of 30 million times 100 would no longer fit an
    // int.
    int f = static_cast<int>(static_cast<long long>(count) * 100 / maxCount);
    if (f < maxCount)
        f += 1;
    // Frames are counted from 1, so the result is held to 1 at the least and 100 at the most.
    return std::clamp(f, 1, 100);
}

std::pair<int, int> StatsScreen::graphScale(int maxScore, int)
{
    // The top is a multiple of 5, so that the five steps are whole numbers, and it lies above the
    // highest score: 4 gives 5 with step 1, 5 gives 10 with step 2, and 12 gives 15 with step 3.
    const int top = maxScore < 5 ? 5 : (maxScore / 5 + 1) * 5;
    // Points and labels share one scale that counts from 0 at the bottom line.
    return {top, top / 5};
}

// Maps a score to a y inside the graph, where the five steps span 172 units and larger scores lie
// higher. With step 3 the top is 15, and a score of 7 gives 7 * 172 / 15 = 80, so y is 92.
int StatsScreen::scoreY(int score, int step)
{
    // The product is taken in 64 bits, and a step below 1 counts as 1 so that the division cannot
    // be by zero.
    const int v = static_cast<int>(static_cast<long long>(score) * 172 / (5 * std::max(step, 1)));
    // A score of 0 is drawn at 161 and not on the very bottom at 172.
    return v == 0 ? 161 : 172 - v;
}

void StatsScreen::update(const std::vector<WeeklyStats>& weeks)
{
    _weeks = weeks;
    // The content may meanwhile hang in another container. It is removed here only while this
    // screen is its parent.
    if (_scrollableContent && _scrollableContent->parent().get() == this)
        removeChild(_scrollableContent);
    _scrollableContent = rt::Sprite::create();
    createContent();
    addChild(_scrollableContent);
}

// The tooltip is a child of the stage, so it would stay on view after the screen has gone.
void StatsScreen::onLeave()
{
    cleanupTooltip();
}

// Empties the sprite and builds everything anew, graph included. The sprite itself stays the same,
// so whoever holds it keeps it across a change of tab.
void StatsScreen::createContent()
{
    _scrollableContent->removeChildren();
    // These lists hold the rows of the previous build, which have just left the sprite.
    _userRows.clear();
    _opponentRows.clear();
    // Here and at the end a transparent square widens the sprite's bounds, leaving a margin above
    // the first title and below the graph.
    addExtraSpace(0);
    int h = createPlaylistTitle();
    if (_currentState == CURRENT_WEEK_STATE) {
        std::vector<ChosenPlaylist> user;
        std::vector<ChosenPlaylist> opponent;
        // back() may not be called on an empty list. With no weeks both lists stay empty and the
        // panel shows its note instead of rows.
        if (!_weeks.empty()) {
            user = chosenBy(_weeks.back(), &WeeklyPlaylistCount::user);
            opponent = chosenBy(_weeks.back(), &WeeklyPlaylistCount::opponent);
        }
        h = renderPlaylistResult(user, opponent, h + 10);
    } else {
        // The totals must be ready before their lists are passed on in the next line.
        computeAllTimeResult();
        h = renderPlaylistResult(_allTimeUserPlaylists, _allTimeOpponentPlaylists, h + 10);
    }
    h = createGraphTitle(h);
    const int d = createGraph(h + 10);
    addExtraSpace(d);
}

// The square is filled with alpha 0: it cannot be seen but takes up ten units from y downwards.
int StatsScreen::addExtraSpace(int y)
{
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0, 0);
    shape->graphics().drawRect(0, y, 10, 10);
    shape->graphics().endFill();
    _scrollableContent->addChild(shape);
    return y + 10;
}

std::shared_ptr<rt::TextField> StatsScreen::createTitle(const char* key, double y)
{
    auto field = rt::TextField::create();
    rt::TextFormat format;
    format.font = std::string(FuturaBold::fontName);
    format.size = 28;
    format.align = "center";
    format.kerning = true;
    format.color = TITLE_COLOR;
    field->setDefaultTextFormat(format);
    // The field is as wide as the whole default layout, so the centred text sits in the middle of
    // the screen without being measured.
    field->setWidth(UIUtils::DEFAULT_WIDTH);
    field->setEmbedFonts(true);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    TranslationManager::setText(field, key, rt::Value::null(), false, false);
    // The height can be taken only after the text and its format are set, since both decide
    // textHeight().
    field->setHeight(field->textHeight() + 7);
    field->setY(y);
    _scrollableContent->addChild(field);
    return field;
}

int StatsScreen::createPlaylistTitle()
{
    auto field = createTitle("STATS_MOST_SENT_PLAYLISTS", 20);
    // Returns the title's lower edge, cut to a whole number, as the start for what follows.
    return static_cast<int>(field->y() + field->height());
}

int StatsScreen::createGraphTitle(int h)
{
    auto field = createTitle("STATS_GAMES_WON", h + 15);
    return static_cast<int>(field->y() + field->height());
}

// Adds up the counts of each playlist over all weeks, then makes one sorted list per player. Weeks
// are joined by genreId and not by name, so two playlists that share a name stay apart.
void StatsScreen::computeAllTimeResult()
{
    if (_hasComputedAllTimePlaylists)
        return;
    ++_allTimeComputations;
    struct Total {
        std::string name;
        int user {0};
        int opponent {0};
    };
    // Keys in the order first met, so that equal counts keep the server's order.
    std::vector<std::string> order;
    std::map<std::string, Total> totals;
    for (const auto& week : _weeks) {
        for (const auto& played : week.playlists) {
            // try_emplace gives either the existing total or a fresh one at 0, and the name is
            // taken from the first week the playlist appears in. Counts of 2 and 0 in one week and
            // 1 and 3 in another add up to 3 for the user and 3 for the opponent.
            auto [it, added] = totals.try_emplace(played.genreId);
            if (added) {
                order.push_back(played.genreId);
                it->second.name = played.name;
            }
            it->second.user += played.user;
            it->second.opponent += played.opponent;
        }
    }
    for (const auto& key : order) {
        const Total& total = totals[key];
        // A playlist enters a player's list only if that player chose it, so one chosen by both
        // stands in both lists.
        if (total.user > 0)
            _allTimeUserPlaylists.push_back({total.name, total.user});
        if (total.opponent > 0)
            _allTimeOpponentPlaylists.push_back({total.name, total.opponent});
    }
    auto byCount = [](const ChosenPlaylist& a, const ChosenPlaylist& b) { return a.count > b.count; };
    std::stable_sort(_allTimeUserPlaylists.begin(), _allTimeUserPlaylists.end(), byCount);
    std::stable_sort(_allTimeOpponentPlaylists.begin(), _allTimeOpponentPlaylists.end(), byCount);
    _hasComputedAllTimePlaylists = true;
}

// Fills the names and pictures of a "WeeklyResultTop" clip, which heads both the playlist panel
// and the graph block. Without a pairing the opponent's name and ids are empty strings and the
// picture takes the "green" look.
void StatsScreen::fillHeaderRow(const std::shared_ptr<rt::MovieClip>& top)
{
    FontManager::setFormatedText(
        requirePart<rt::TextField>(top, "opponentName"), _pvpStatus ? _pvpStatus->getOpponentName() : std::string());
    TranslationManager::setText(requirePart<rt::TextField>(top, "userName"), "ME");
    // There may be no game instance; the player's picture then gets the "blue" look.
    IGame* game = IGame::instance();
    ProfilePicture::replaceMyPicture(
        requirePart(top, "userPicture"), game && game->isCurrentUserVip() ? "vip" : "blue");
    ProfilePicture::replace(requirePart(top, "opponentPicture"),
        _pvpStatus ? _pvpStatus->getOpponentBrimId().value_or("") : "",
        _pvpStatus ? _pvpStatus->getOpponentFacebookId().value_or("") : "",
        _pvpStatus && _pvpStatus->getIsOpponentVip() ? "vip" : "green");
}

// Builds the panel with its two tabs, the header and four rows per player, places it at y =
// padding and returns its lower edge. Both lists must come sorted with the largest count first.
int StatsScreen::renderPlaylistResult(
    const std::vector<ChosenPlaylist>& userPlaylists, const std::vector<ChosenPlaylist>& opponentPlaylists, int padding)
{
    auto panel = rt::Sprite::create();
    // Added first so that it lies behind everything else, but drawn only at the end, when the
    // height of the panel is known.
    auto frame = rt::Shape::create();
    panel->addChild(frame);

    auto weekTab = SymbolLibrary::instance().createAs<rt::MovieClip>("TabMostSentPlaylists");
    auto allTab = SymbolLibrary::instance().createAs<rt::MovieClip>("TabMostSentPlaylists");
    TranslationManager::setText(requirePart<rt::TextField>(weekTab, "tabName"), "STATS_CURRENT_WEEK_TAB");
    TranslationManager::setText(requirePart<rt::TextField>(allTab, "tabName"), "STATS_ALL_TIME_TAB");
    weekTab->setX(182);
    allTab->setX(424);
    weekTab->setY(10);
    allTab->setY(10);
    // With its children deaf to the mouse, a tap on the tab's label counts as a tap on the tab,
    // where the listener sits.
    weekTab->setMouseChildren(false);
    allTab->setMouseChildren(false);
    // The listeners hold the screen weakly. The screen owns the content, the content the tabs and
    // the tabs their listeners, so a strong pointer would close a circle and keep the screen
    // alive.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    // The open tab shows frame 2 and takes no taps; the other shows frame 1 and gets the listener.
    // A tap on the open tab therefore rebuilds nothing.
    if (_currentState == ALL_TIME_STATE) {
        weekTab->gotoAndStop(1);
        allTab->gotoAndStop(2);
        allTab->setMouseEnabled(false);
        weekTab->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = std::dynamic_pointer_cast<StatsScreen>(weak.lock()))
                self->goToCurrentWeekResult();
        });
    } else {
        weekTab->gotoAndStop(2);
        allTab->gotoAndStop(1);
        weekTab->setMouseEnabled(false);
        allTab->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = std::dynamic_pointer_cast<StatsScreen>(weak.lock()))
                self->goToAllTimeResult();
        });
    }
    auto tabBar = rt::Sprite::create();
    tabBar->addChild(weekTab);
    tabBar->addChild(allTab);
    // Measured before the bar's own background is drawn, so that the background takes its height
    // from the tabs alone.
    const double tabsHeight = tabBar->height();
    tabBar->graphics().beginFill(0xC4DAE5, 1);
    // Just the upper corners are rounded, since the results join the bar at its lower edge.
    tabBar->graphics().drawRoundRectComplex(0, 0, 606, tabsHeight, 15, 15, 0, 0);
    tabBar->graphics().endFill();
    panel->addChild(tabBar);

    auto results = rt::Sprite::create();
    results->setY(tabBar->height());
    results->setMouseEnabled(false);
    results->setMouseChildren(false);
    auto top = SymbolLibrary::instance().createAs<rt::MovieClip>("WeeklyResultTop");
    top->setX(303);
    top->setY(10);
    results->addChild(top);
    fillHeaderRow(top);
    const int rowTop = static_cast<int>(top->y() + top->height() - 5);
    // As the lists are sorted, the first entry is the largest. One maximum serves both sides,
    // which makes their bars comparable: with 8 for the user and 4 for the opponent the frames are
    // 100 and 50.
    const int maxCount = std::max(userPlaylists.empty() ? 0 : userPlaylists.front().count,
        opponentPlaylists.empty() ? 0 : opponentPlaylists.front().count);

    if (userPlaylists.empty() && opponentPlaylists.empty()) {
        // The note is made once and kept; later builds put the same field into their new results
        // sprite.
        if (!_emptyPlaylistSentTextfield) {
            _emptyPlaylistSentTextfield = rt::TextField::create();
            _emptyPlaylistSentTextfield->setWidth(400);
            _emptyPlaylistSentTextfield->setHeight(100);
            _emptyPlaylistSentTextfield->setMultiline(true);
            _emptyPlaylistSentTextfield->setEmbedFonts(true);
            _emptyPlaylistSentTextfield->setSelectable(false);
            rt::TextFormat format;
            format.font = std::string(Futura::fontName);
            format.size = 24;
            format.color = TITLE_COLOR;
            format.align = "center";
            format.kerning = true;
            _emptyPlaylistSentTextfield->setDefaultTextFormat(format);
            TranslationManager::setText(
                _emptyPlaylistSentTextfield, "STAT_SCREEN_NO_CHALLENGE_SENT", rt::Value::null(), false, false);
        }
        _emptyPlaylistSentTextfield->setX(110);
        _emptyPlaylistSentTextfield->setY(150);
        results->addChild(_emptyPlaylistSentTextfield);
    } else {
        double w = 0;
        // Finds the widest amount among the rows that will be shown, using a spare clip of the
        // row's symbol so that the text is measured in the font it will have. The clip is then
        // dropped.
        auto measure = [&](const std::vector<ChosenPlaylist>& list) {
            auto probe = SymbolLibrary::instance().createAs<rt::MovieClip>("MostSentMe");
            auto amount = requirePart<rt::TextField>(probe, "amountSent");
            for (std::size_t k = 0; k < list.size() && k < 4; ++k) {
                amount->setText(amountText(list[k].count));
                w = std::max(w, amount->textWidth());
            }
        };
        auto column = [&](const std::vector<ChosenPlaylist>& list, bool isUser) {
            auto& rows = isUser ? _userRows : _opponentRows;
            // Four rows are made however short the list is. The spare ones hide their texts and
            // stay on frame 1, so the panel keeps its height.
            for (int k = 0; k < 4; ++k) {
                auto row = SymbolLibrary::instance().createAs<rt::MovieClip>(isUser ? "MostSentMe" : "MostSentFriend");
                row->setX(isUser ? 305 : 28);
                row->setY(rowTop + 48 * k);
                auto amount = requirePart<rt::TextField>(row, "amountSent");
                auto underAmount = requirePart<rt::TextField>(row, "underAmountSent");
                auto name = requirePart<rt::TextField>(row, "playlistName");
                auto underName = requirePart<rt::TextField>(row, "underPlaylistName");
                if (static_cast<std::size_t>(k) < list.size()) {
                    const ChosenPlaylist& entry = list[k];
                    // Each text exists twice in the row's clip, and both copies must get the same
                    // text and place.
                    for (const auto& field : {amount, underAmount}) {
                        setText(field, amountText(entry.count));
                        field->setWidth(field->textWidth() + 5);
                        // Amounts and names line up at w, the widest amount. With w = 30 and an
                        // opponent's amount 20 wide, the amount starts at 30 and ends at 50, and
                        // its name starts at 55. For the user the amounts start at 225 and the
                        // names at 30.
                        field->setX(isUser ? 255 - w : w + 20 - field->textWidth());
                    }
                    for (const auto& field : {name, underName}) {
                        FontManager::setFormatedText(field, entry.name);
                        field->setX(isUser ? 60 - w : w + 25);
                    }
                    row->gotoAndStop(barFrame(entry.count, maxCount));
                } else {
                    for (const auto& field : {amount, underAmount, name, underName})
                        field->setVisible(false);
                    row->gotoAndStop(1);
                }
                results->addChild(row);
                rows.push_back(row);
            }
        };
        // Measuring comes before each column, which reads w for its very first row.
        measure(userPlaylists);
        column(userPlaylists, true);
        measure(opponentPlaylists);
        column(opponentPlaylists, false);
    }
    panel->addChild(results);

    frame->graphics().lineStyle(3, 0x9CB4BF, 1, false, "normal", "", "", 3);
    frame->graphics().beginFill(0xE1ECF1, 1);
    // The frame is at least 340 high and otherwise follows the contents, with 5 units to spare.
    frame->graphics().drawRoundRect(0, 0, 606, std::max(340.0, panel->height() + 5), 30, 30);
    frame->graphics().endFill();
    // 609 is the frame's width of 606 plus its line of 3, so the panel starts at 15.5 in a layout
    // 640 wide.
    panel->setX((640 - 609) / 2.0);
    panel->setY(padding);
    addDropShadow(panel);
    _scrollableContent->addChild(panel);
    return static_cast<int>(panel->y() + panel->height());
}

// Sums the scores of the last five weeks, or of as many as there are. The sums start from 0 each
// time because the graph is built again on every change of tab. Of 7 weeks, those at index 2 to 6
// count.
void StatsScreen::computeLast5WeeksScore()
{
    _opponentScore = 0;
    _userScore = 0;
    const std::size_t n = std::min<std::size_t>(_weeks.size(), 5);
    for (std::size_t i = _weeks.size() - n; i < _weeks.size(); ++i) {
        _opponentScore += _weeks[i].opponentScore;
        _userScore += _weeks[i].userScore;
    }
}

// Sets four bars in two pairs, each pair measured against its own larger score: 30 against 40
// gives the frames 75 and 100. When both scores are 0 the maximum is taken as 1, so that the
// division stays defined.
void StatsScreen::setupGraphScores(const std::shared_ptr<rt::MovieClip>& content, int globalOpponentScore,
    int globalUserScore, int weekOpponentScore, int weekUserScore)
{
    auto bar = [&](const char* name, int score, int max) {
        auto clip = requirePart<rt::MovieClip>(content, name);
        // The score is written into two fields of the bar's clip, which must agree.
        setText(requirePart<rt::TextField>(clip, "score"), std::to_string(score));
        setText(requirePart<rt::TextField>(clip, "overScore"), std::to_string(score));
        clip->gotoAndStop(static_cast<int>(100LL * score / max));
    };
    const int allMax
        = std::max({globalOpponentScore, globalUserScore}) == 0 ? 1 : std::max(globalOpponentScore, globalUserScore);
    const int weekMax
        = std::max(weekOpponentScore, weekUserScore) == 0 ? 1 : std::max(weekOpponentScore, weekUserScore);
    bar("oppAllTimeScore", globalOpponentScore, allMax);
    bar("meAllTimeScore", globalUserScore, allMax);
    bar("oppWeekScore", weekOpponentScore, weekMax);
    bar("meWeekScore", weekUserScore, weekMax);
}

int StatsScreen::createGraph(int offsetY)
{
    // The points and labels of the previous build are let go, so the lists describe only the graph
    // now being made.
    _points.clear();
    _bandLabels.clear();
    _dateLabels.clear();
    auto block = rt::Sprite::create();
    block->setY(offsetY);
    auto top = SymbolLibrary::instance().createAs<rt::MovieClip>("WeeklyResultTop");
    top->setX(303);
    top->setY(20);
    fillHeaderRow(top);
    block->addChild(top);

    // Fills _opponentScore and _userScore, which the call to setupGraphScores() below passes on.
    computeLast5WeeksScore();
    _scoreBars = SymbolLibrary::instance().createAs<rt::MovieClip>("GraphResultMiddle");
    TranslationManager::setText(requirePart<rt::TextField>(_scoreBars, "allTimeLabelTextfield"), "STATS_ALL_TIME_TAB");
    TranslationManager::setText(
        requirePart<rt::TextField>(_scoreBars, "last5WeekLabelTextfield"), "STATS_LAST_5_WEEK_LABEL");
    setupGraphScores(_scoreBars, _pvpStatus ? _pvpStatus->getGlobalOpponentScore() : 0,
        _pvpStatus ? _pvpStatus->getGlobalUserScore() : 0, _opponentScore, _userScore);
    _scoreBars->setX(303);
    ScreenLayout::stackDown({top.get(), _scoreBars.get()}, top->y(), 10, ScreenLayout::StackBy::Origin);
    block->addChild(_scoreBars);

    int maxScore = 0;
    int minScore = std::numeric_limits<int>::max();
    for (const auto& week : _weeks) {
        maxScore = std::max({maxScore, week.userScore, week.opponentScore});
        minScore = std::min({minScore, week.userScore, week.opponentScore});
    }
    // The graph starts below the score bars, so they must have their final place before this is
    // read.
    const double gy = _scoreBars->y() + _scoreBars->height() + 20;
    auto graph = rt::Sprite::create();
    auto lines = rt::Sprite::create();
    auto pointsLayer = rt::Sprite::create();
    pointsLayer->setName("graphPoints");
    // The lines go in before the points, so a point covers the ends of its lines whatever the
    // order in which they are drawn later.
    graph->addChild(lines);
    graph->addChild(pointsLayer);
    graph->setX(60);
    graph->setY(gy);
    const auto [topValue, step] = graphScale(maxScore, minScore);

    rt::TextFormat labelFormat;
    labelFormat.font = std::string(FuturaBold::fontName);
    labelFormat.size = 18;
    labelFormat.align = "right";
    for (int k = 0; k < 5; ++k) {
        auto band = rt::Shape::create();
        band->graphics().beginFill(0xFFFFFF, 1);
        band->graphics().drawRoundRect(0, 35 * k, 480, 32, 10, 10);
        band->graphics().endFill();
        // Inserting at index 0 puts the white bands beneath both layers, although those were added
        // earlier.
        graph->addChildAt(band, 0);
        auto label = rt::TextField::create();
        label->setName("bandLabel");
        rt::TextFormat format = labelFormat;
        format.color = 0x7C828D;
        label->setDefaultTextFormat(format);
        label->setAlpha(0.69);
        // The labels count down from the top: with a top of 15 and step 3 they read 15, 12, 9, 6
        // and 3. The 0 line has no label.
        label->setText(std::to_string(topValue - k * step));
        label->setEmbedFonts(true);
        label->setSelectable(false);
        label->setX(0);
        // The labels are children of the block and not of the graph, so the graph's offset gy has
        // to be added.
        label->setY(35 * k + gy - 10);
        label->setHeight(label->textHeight() + 5);
        label->setWidth(60);
        block->addChild(label);
        _bandLabels.push_back(label);
    }
    block->addChild(graph);

    const double nowMs = rt::now();
    int weekday = 0;
    {
        const std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
        std::tm local {};
        localtime_r(&seconds, &local);
        weekday = local.tm_wday;
    }
    // tm_wday is 0 on Sunday, so Wednesday, 3, is 4 days ahead of the coming one, and a Sunday
    // counts as its own. The day is the player's local one.
    const double days = weekday == 0 ? 0 : 7 - weekday;
    const double nextSunday = nowMs + days * 86400000.0;

    const std::size_t n = std::min<std::size_t>(_weeks.size(), 5);
    std::shared_ptr<GraphPoint> previousOpponent;
    std::shared_ptr<GraphPoint> previousUser;
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    auto onTap = [weak](const std::shared_ptr<GraphPoint>& point, bool colliding) {
        // The point owns this listener, so the listener holds it weakly; otherwise the point would
        // keep itself alive after the graph is rebuilt.
        std::weak_ptr<GraphPoint> weakPoint = point;
        point->addEventListener(rt::MouseEvent::CLICK, weak, [weak, weakPoint, colliding] {
            auto self = std::dynamic_pointer_cast<StatsScreen>(weak.lock());
            auto tapped = weakPoint.lock();
            if (self && tapped)
                self->showTooltip(tapped, colliding);
        });
    };
    auto drawLine
        = [&](const std::shared_ptr<GraphPoint>& from, const std::shared_ptr<GraphPoint>& to, std::uint32_t color) {
              auto line = rt::Shape::create();
              line->graphics().lineStyle(3, color, 1, false, "normal", "", "", 3);
              const rt::Point a = from->center();
              rt::Point b = to->center();
              // A point that is not full gets a line that stops 11 units short of its centre: for
              // one 90 units away the line is about 79 long. Points in the same place have length
              // 0 and skip the division. Checking the far end is enough, because only the last
              // week is not full and no line starts from it.
              if (!to->getIsFull()) {
                  const double length = std::hypot(b.x - a.x, b.y - a.y);
                  if (length > 0) {
                      const double t = 1 - 11 / length;
                      b = rt::Point(std::trunc(a.x + t * (b.x - a.x)), std::trunc(a.y + t * (b.y - a.y)));
                  }
              }
              line->graphics().moveTo(a.x, a.y);
              line->graphics().lineTo(b.x, b.y);
              lines->addChild(line);
          };
    for (std::size_t rank = 0; rank < n; ++rank) {
        // rank counts the places on the graph and i the weeks: with 7 weeks, rank 0 is the week at
        // index 2. The places lie 90 apart, from x = 50 to 410.
        const std::size_t i = _weeks.size() - n + rank;
        const auto& week = _weeks[i];
        const double x = 50 + 90.0 * static_cast<double>(rank);
        // The last week is the current one and still running, so its points are not drawn as full.
        const bool full = i != _weeks.size() - 1;
        auto opponent
            = GraphPoint::create(week.opponentScore, rt::Point(x, scoreY(week.opponentScore, step)), false, full);
        pointsLayer->addChild(opponent);
        // The first week on the graph has nothing before it and so gets no line.
        if (previousOpponent)
            drawLine(previousOpponent, opponent, 0x92C709);
        auto user = GraphPoint::create(week.userScore, rt::Point(x, scoreY(week.userScore, step)), true, full);
        pointsLayer->addChild(user);
        if (previousUser)
            drawLine(previousUser, user, 0x1A8ECB);
        // Points less than 20 apart overlap, and a finger can't tell them apart, so each learns
        // the other's score and its tooltip shows both. At step 3, scores 7 and 8 lie at y 92 and
        // 81, which is close enough.
        if (std::abs(opponent->center().y - user->center().y) < 20) {
            opponent->setOtherScore(user->getScore());
            user->setOtherScore(opponent->getScore());
            onTap(opponent, true);
            onTap(user, true);
        } else {
            onTap(opponent, false);
            onTap(user, false);
        }
        // The opponent's point goes in before the user's, week by week, so two neighbours in the
        // list belong to one week.
        _points.push_back(opponent);
        _points.push_back(user);
        previousOpponent = opponent;
        previousUser = user;

        auto date = rt::TextField::create();
        date->setName("weekLabel");
        rt::TextFormat format = labelFormat;
        format.color = 0x7C828D;
        date->setDefaultTextFormat(format);
        date->setAlpha(0.5);
        // The second argument is how many weeks back the label lies: 0 for the last week in the
        // list, 1 for the one before it.
        UIUtils::displayMonthAndWeekFromNextSundayTimestamp(date, static_cast<int>(_weeks.size() - 1 - i), nextSunday);
        date->setSelectable(false);
        date->setEmbedFonts(true);
        date->setHeight(date->textHeight() + 5);
        date->setWidth(date->textWidth() + 10);
        // x belongs to the graph, which stands 60 to the right in the block; the label, a child of
        // the block, adds that and then moves left by half its width to be centred under the
        // points. Its width must be set first.
        date->setX(x + 60 - date->width() / 2);
        date->setY(gy + 180);
        block->addChild(date);
        _dateLabels.push_back(date);
    }

    block->graphics().lineStyle(3, 0x9CB4BF, 1, false, "normal", "", "", 3);
    block->graphics().beginFill(0xE1ECF1, 1);
    // The background belongs to the block's own graphics, which lie beneath its children, so it
    // can be drawn last, when the height of the contents is known.
    block->graphics().drawRoundRect(0, 0, 606, block->height() + 20, 30, 30);
    block->graphics().endFill();
    block->setX((640 - block->width()) / 2);
    addDropShadow(block);
    _scrollableContent->addChild(block);
    return static_cast<int>(block->y() + block->height());
}

// Shows the tooltip of a tapped point in place of an earlier one, so at most one is open. Off the
// stage there is nowhere to put it, and the call ends with the old one removed.
void StatsScreen::showTooltip(const std::shared_ptr<GraphPoint>& point, bool colliding)
{
    cleanupTooltip();
    auto stage = this->stage();
    if (!stage)
        return;
    // -1 stands for "no second score"; the point's other score is passed only when the two points
    // overlap.
    _lastTooltip = StatsTooltip::create(point->getScore(), point->getIsUser(), colliding ? point->getOtherScore() : -1);
    const rt::Point at = point->getCenter();
    _lastTooltip->setX(at.x);
    _lastTooltip->setY(at.y);
    stage->addChild(_lastTooltip);
}

// Can be called at any time: without a tooltip it does nothing, and one that has already lost its
// parent is merely let go.
void StatsScreen::cleanupTooltip()
{
    if (_lastTooltip && _lastTooltip->parent())
        UIUtils::removeFromParent(_lastTooltip);
    _lastTooltip = nullptr;
}

void StatsScreen::goToCurrentWeekResult()
{
    // The state is set even when there is no content yet, so the first update() then opens on the
    // chosen tab.
    _currentState = CURRENT_WEEK_STATE;
    if (_scrollableContent)
        createContent();
}

void StatsScreen::goToAllTimeResult()
{
    _currentState = ALL_TIME_STATE;
    if (_scrollableContent)
        createContent();
}

} // namespace brimble
