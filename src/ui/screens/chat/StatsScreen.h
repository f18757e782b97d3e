#pragma once

#include "logic/controller/ChosenPlaylist.h"
#include "logic/vo/WeeklyStats.h"
#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class GraphPoint;
class PvPStatus;
class StatsTooltip;
class User;

// The statistics tab of a pairing: the playlists each player chose most (this week or all time,
// side by side), then the games won: bars for all time and the last five weeks and a line graph
// of the weekly scores, whose points show their score when tapped.
class StatsScreen : public Screen {
public:
    static constexpr std::string_view CURRENT_WEEK_STATE = "currentWeekState";
    static constexpr std::string_view ALL_TIME_STATE = "allTimeState";

    static std::shared_ptr<StatsScreen> create(
        const std::shared_ptr<PvPStatus>& pvpStatus, const std::shared_ptr<User>& user);
    ~StatsScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // The weeks as the game server lists them, oldest first.
    void update(const std::vector<WeeklyStats>& weeks);
    void cleanupTooltip();
    void goToCurrentWeekResult();
    void goToAllTimeResult();

    // The fill frame of a playlist bar: its share of the top count, within the bar's 100 frames.
    static int barFrame(int count, int maxCount);
    // The top label and the step between the graph's five bands.
    static std::pair<int, int> graphScale(int maxScore, int minScore);
    // The y of a score on the graph.
    static int scoreY(int score, int step);

    const std::string& currentState() const { return _currentState; }
    const std::shared_ptr<rt::Sprite>& scrollableContent() const { return _scrollableContent; }
    const std::vector<WeeklyStats>& weeks() const { return _weeks; }
    const std::vector<ChosenPlaylist>& allTimeUserPlaylists() const { return _allTimeUserPlaylists; }
    const std::vector<ChosenPlaylist>& allTimeOpponentPlaylists() const { return _allTimeOpponentPlaylists; }
    int allTimeComputations() const { return _allTimeComputations; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& userRows() const { return _userRows; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& opponentRows() const { return _opponentRows; }
    const std::vector<std::shared_ptr<GraphPoint>>& points() const { return _points; }
    const std::vector<std::shared_ptr<rt::TextField>>& bandLabels() const { return _bandLabels; }
    const std::vector<std::shared_ptr<rt::TextField>>& dateLabels() const { return _dateLabels; }
    const std::shared_ptr<rt::MovieClip>& scoreBars() const { return _scoreBars; }
    const std::shared_ptr<StatsTooltip>& lastTooltip() const { return _lastTooltip; }
    const std::shared_ptr<rt::TextField>& emptyPlaylistSentTextfield() const { return _emptyPlaylistSentTextfield; }
    int userScore() const { return _userScore; }
    int opponentScore() const { return _opponentScore; }

private:
    StatsScreen(const std::shared_ptr<PvPStatus>& pvpStatus);
    // A tooltip left open would float over the next screen.
    void onLeave() override;
    void createContent();
    int addExtraSpace(int y);
    int createPlaylistTitle();
    int createGraphTitle(int h);
    std::shared_ptr<rt::TextField> createTitle(const char* key, double y);
    int renderPlaylistResult(
        const std::vector<ChosenPlaylist>& user, const std::vector<ChosenPlaylist>& opponent, int padding);
    void computeAllTimeResult();
    void computeLast5WeeksScore();
    int createGraph(int offsetY);
    void fillHeaderRow(const std::shared_ptr<rt::MovieClip>& top);
    void setupGraphScores(const std::shared_ptr<rt::MovieClip>& content, int globalOpponentScore, int globalUserScore,
        int weekOpponentScore, int weekUserScore);
    void showTooltip(const std::shared_ptr<GraphPoint>& point, bool colliding);

    std::string _currentState {ALL_TIME_STATE};
    std::shared_ptr<PvPStatus> _pvpStatus;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::vector<WeeklyStats> _weeks;
    std::vector<ChosenPlaylist> _allTimeUserPlaylists;
    std::vector<ChosenPlaylist> _allTimeOpponentPlaylists;
    bool _hasComputedAllTimePlaylists {false};
    int _allTimeComputations {0};
    std::shared_ptr<rt::TextField> _emptyPlaylistSentTextfield;
    std::shared_ptr<StatsTooltip> _lastTooltip;
    int _opponentScore {0};
    int _userScore {0};
    std::vector<std::shared_ptr<rt::MovieClip>> _userRows;
    std::vector<std::shared_ptr<rt::MovieClip>> _opponentRows;
    std::vector<std::shared_ptr<GraphPoint>> _points;
    std::vector<std::shared_ptr<rt::TextField>> _bandLabels;
    std::vector<std::shared_ptr<rt::TextField>> _dateLabels;
    std::shared_ptr<rt::MovieClip> _scoreBars;
};

} // namespace brimble
