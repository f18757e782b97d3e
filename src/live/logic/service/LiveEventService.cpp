/*
 * Turns replies of the live event server into store models, rounds, leaderboards and reward
 * results. Requests go out through liveRequest, and their replies pass to steps that write the
 * shared LiveEvent and MyLiveEventData records in the store. Rounds and leaderboards have their
 * users loaded first, because the steps that build them look users up in a cache and leave out
 * those they can't find. The pending level reward and the shop offers are held in the service
 * object itself, until clear or a later reply replaces them.
 */
#include "live/logic/service/LiveEventService.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "live/BBLiveManager.h"
#include "live/logic/ScoreController.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LiveEventReplies.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "live/logic/model/MyLiveEventData.h"
#include "live/logic/service/LiveEventTracking.h"
#include "live/logic/service/TicketService.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

constexpr const char* NOT_LIVE_USER = "NOT_LIVE_USER";

// Turns the exception of a failed user lookup into null; processOpponents and processLeaderboard
// both go on without a user.
std::shared_ptr<brim::BrimMe> me()
{
    try {
        return brim::Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<std::string> textOrNull(const rt::Value& v)
{
    if (v.isNullish())
        return std::nullopt;
    return v.toString();
}

std::vector<std::string> textList(const rt::Value& v)
{
    std::vector<std::string> out;
    if (v.isArray()) {
        for (const auto& item : v.asArray()->items)
            out.push_back(item.toString());
    }
    return out;
}

std::vector<std::string> keysOf(const rt::Value& map)
{
    return map.isObject() ? map.asObject()->keys() : std::vector<std::string> {};
}

// The error code a failed platform request carries: the server's code, else the failure's text.
std::string codeOf(const Failure& failure)
{
    if (auto error = brim::ServerError::of(failure)) {
        rt::Value type = error->type();
        if (!type.isNullish())
            return type.toString();
    }
    const rt::Value& value = failure.value();
    if (value.isObject() && value.hasOwn("error"))
        return value.get("error").toString();
    return failure.toString();
}

void releaseSignals()
{
    brim::Brim::signalQueue().releaseSignalDispatchQueue();
}

// Orders two times with unknown ones (NaN) last: 5 against NaN gives -1, and two NaN give 0. NaN
// compares false with everything, so without these checks the sort would lack the consistent order
// std::stable_sort requires.
int compareTimes(double a, double b)
{
    const bool aKnown = !std::isnan(a);
    const bool bKnown = !std::isnan(b);
    if (aKnown != bKnown)
        return aKnown ? -1 : 1;
    if (!aKnown || a == b)
        return 0;
    return a < b ? -1 : 1;
}

int compareText(const std::string& a, const std::string& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

TicketService* ticketsOf(BBLiveManager* mgr)
{
    return mgr && mgr->ticketService() ? mgr->ticketService().get() : nullptr;
}

} // namespace

// Sends one request and reduces any failure to a bare code text through codeOf. Server failures
// then have the same form as the NOT_LIVE_USER failure made locally. A success value passes
// through unchanged.
FuturePtr<rt::Value> liveRequest(const std::string& path, const rt::Value& parameters)
{
    auto result = TriggerFuture<rt::Value>::create();
    auto request = brim::BrimServerRequest::call(path, parameters);
    request->onResult([result](const Either<Failure, rt::Value>& r) {
        if (r.isLeft())
            result->fail(Failure(rt::Value(codeOf(r.left()))));
        else
            result->complete(r.right());
    });
    return result;
}

bool LiveEventService::enabled() const
{
    return _mgr && _mgr->isEnabled();
}

// Drops what the service itself holds, including a level reward not yet claimed. Events and player
// data in the store stay.
void LiveEventService::clear()
{
    _levelRewardToClaim = nullptr;
    _pregamePowerups.clear();
}

std::shared_ptr<MyLiveEventData> LiveEventService::getMyLiveEventData()
{
    return MyLiveEventData::fromStore();
}

std::optional<LiveQuizMod> LiveEventService::getPregamePowerup(const std::string& id) const
{
    for (const auto& [key, mod] : _pregamePowerups) {
        if (key == id)
            return mod;
    }
    return std::nullopt;
}

std::vector<LiveQuizMod> LiveEventService::getPregamePowerups() const
{
    std::vector<LiveQuizMod> out;
    for (const auto& [key, mod] : _pregamePowerups)
        out.push_back(mod);
    return out;
}

// Hands over the pending reward once. A second call returns null until processLevelAndXP sets
// another one.
std::shared_ptr<LevelRewardData> LiveEventService::claimLevelReward()
{
    auto reward = std::move(_levelRewardToClaim);
    _levelRewardToClaim = nullptr;
    return reward;
}

LiveEventList LiveEventService::getCachedLiveEvents() const
{
    LiveEventList events;
    if (!enabled())
        return events;
    for (const auto& model : brim::Brim::store().getModelsOfType(LiveEvent::staticClassInfo())) {
        if (auto event = std::dynamic_pointer_cast<LiveEvent>(model))
            events.push_back(event);
    }
    std::stable_sort(
        events.begin(), events.end(), [](const auto& a, const auto& b) { return sortLiveEvents(*a, *b) < 0; });
    return events;
}

// Fails at once with NOT_LIVE_USER when live events are off, without a request. Otherwise the
// future completes only after processLiveEvents has put the reply into the store.
FuturePtr<LiveEventList> LiveEventService::getLiveEvents()
{
    if (!enabled())
        return Future<LiveEventList>::failed(Failure(rt::Value(NOT_LIVE_USER)));
    auto result = TriggerFuture<LiveEventList>::create();
    liveRequest("/live-events/get", rt::Value::newObject())
        ->onResult([this, result](const Either<Failure, rt::Value>& r) {
            if (r.isLeft()) {
                Logger::error("Error getting live events: " + r.left().toString());
                result->fail(r.left());
                return;
            }
            result->complete(processLiveEvents(r.right()));
        });
    return result;
}

// Applies a whole events reply. Its parts are optional: one that is absent leaves the matching
// data as it was.
LiveEventList LiveEventService::processLiveEvents(const rt::Value& reply)
{
    rt::Value tickets = reply.get("tickets");
    if (!tickets.isNullish()) {
        if (auto* service = ticketsOf(_mgr))
            service->updateFromServer(tickets);
    }
    LiveEventList events;
    if (auto updates = LiveEventUpdate::listFromJson(reply, "Live events reply")) {
        for (const auto& update : *updates)
            events.push_back(processLiveEvent(update));
        // Only a reply that lists the tournaments says which ones are gone.
        for (const auto& cached : getCachedLiveEvents()) {
            // The comparison is by pointer, which relies on processLiveEvent updating the stored
            // object for a known id instead of making a second one. An event with a reward still
            // to claim stays even if the server no longer lists it.
            if (std::find(events.begin(), events.end(), cached) == events.end() && !cached->shouldClaimReward())
                brim::Brim::store().removeModel(cached);
        }
    } else {
        Logger::warn("Live events reply without events", "the cached events are kept");
        events = getCachedLiveEvents();
    }
    rt::Value badges = reply.get("badges");
    if (!badges.isNullish())
        processBadges(badges);
    if (reply.hasOwn("experience"))
        processLevelAndXP(reply.get("experience"));
    if (reply.hasOwn("shop"))
        processShop(reply.get("shop"));
    std::stable_sort(
        events.begin(), events.end(), [](const auto& a, const auto& b) { return sortLiveEvents(*a, *b) < 0; });
    releaseSignals();
    return events;
}

// Merges an update into the stored event or a new one. Fields missing from the update keep their
// value, except the complete time, which is worked out afresh. For a known id the stored object
// itself changes, so holders of the pointer see it.
std::shared_ptr<LiveEvent> LiveEventService::processLiveEvent(const LiveEventUpdate& update)
{
    auto& store = brim::Brim::store();
    auto tournament = store.getModel<LiveEvent>(update.id);
    if (!tournament)
        tournament = std::make_shared<LiveEvent>(update.id);
    if (update.claimReward)
        tournament->changeProperty("_shouldClaimReward", rt::Value(*update.claimReward));
    if (update.description)
        tournament->changeProperty("_description", rt::Value(*update.description));
    if (update.endTime)
        tournament->changeProperty("_endTime", rt::Value(*update.endTime));
    if (update.myRank) {
        // Rank -1 doesn't replace a real one: with 5 stored, an update of -1 is only logged and 5
        // stays. The player count below is guarded the same way against going back to 0.
        if (*update.myRank == -1 && tournament->myRank() != -1)
            Logger::warn("Tried to set myRank to -1 after I finished a quiz");
        else
            tournament->changeProperty("_myRank", rt::Value(*update.myRank));
    }
    if (update.name)
        tournament->changeProperty("_name", rt::Value(*update.name));
    if (update.numPlayers) {
        if (*update.numPlayers == 0 && tournament->numPlayers() != 0)
            Logger::warn("Tried to set numPlayers back to 0 after being > 0");
        else
            tournament->changeProperty("_numPlayers", rt::Value(*update.numPlayers));
    }
    if (update.playlists)
        tournament->changeProperty("_playlists", rt::Value(processPlaylists(*update.playlists)));
    if (update.rewards)
        tournament->changeProperty("_rewards", rt::Value(processRewards(tournament, *update.rewards)));
    if (update.startTime)
        tournament->changeProperty("_startTime", rt::Value(*update.startTime));
    // Without a complete time the event gets its end time plus 300, so an end of 1000 gives 1300.
    // This must follow the _endTime change above, or the sum would use the old end.
    if (update.completeTime)
        tournament->changeProperty("_completeTime", rt::Value(*update.completeTime));
    else
        tournament->changeProperty("_completeTime", rt::Value(tournament->endTime() + 300));
    store.updateModel(tournament, false, false);
    return tournament;
}

std::shared_ptr<rt::Array> LiveEventService::processPlaylists(
    const std::vector<std::pair<std::string, std::string>>& playlists)
{
    auto list = rt::Array::create();
    for (const auto& [id, name] : playlists)
        list->push(rt::Value(std::make_shared<LiveEventPlaylist>(id, name)));
    return list;
}

std::shared_ptr<rt::Array> LiveEventService::processRewards(
    const std::shared_ptr<LiveEvent>& tournament, const std::vector<LiveEventRewardRange>& ranges)
{
    auto list = rt::Array::create();
    for (const auto& range : ranges) {
        auto reward = std::make_shared<LiveEventReward>(range.fromRank, range.toRank, range.coins, range.powerUps,
            range.vipDays, range.xp, range.tickets, range.badges);
        // The first badge of such a range is written to the event, not just to the reward, and
        // getRewardResultForEvent reads the event's badge id later. When several ranges qualify,
        // the last one wins.
        if (reward->badge() == 1)
            tournament->changeProperty("_badgeId", rt::Value(reward->badges->at(0).toString()));
        list->push(rt::Value(reward));
    }
    return list;
}

// Replaces the player's badge list as a whole. An empty or non-object map returns early, so it
// leaves the stored badges instead of clearing them.
void LiveEventService::processBadges(const rt::Value& map)
{
    if (!map.isObject() || map.asObject()->empty())
        return;
    std::vector<std::shared_ptr<LiveEventBadge>> badges;
    for (const auto& [key, badge] : map.asObject()->entries())
        badges.push_back(std::make_shared<LiveEventBadge>(
            key.str(), badge.get("timesEarned").toInt32(), badge.get("lastUpdatedTime").toNumber()));
    std::stable_sort(
        badges.begin(), badges.end(), [](const auto& a, const auto& b) { return LiveEventBadge::sort(*a, *b) < 0; });
    auto list = rt::Array::create();
    for (const auto& badge : badges)
        list->push(rt::Value(badge));
    auto record = getMyLiveEventData();
    record->changeProperty("_badges", rt::Value(list));
    brim::Brim::store().updateModel(record, false, false);
}

// Applies level and XP data to the player's record and decides whether a new level earned a
// reward. That reward comes from the record, not from this reply: an earlier reply announced it as
// the next one.
void LiveEventService::processLevelAndXP(const rt::Value& experience)
{
    auto record = getMyLiveEventData();
    if (experience.hasOwn("level")) {
        const std::int32_t level = experience.get("level").toInt32();
        if (record->changeProperty("_level", rt::Value(level))) {
            // Must be read before _nextLevelReward is overwritten below. With level 4 stored and a
            // reward announced for 5, reaching 5 makes that reward pending, and the reply's next
            // reward is saved for 6. Jumping from 4 to 6 matches nothing, so no reward is pending.
            auto announced = record->nextLevelReward();
            if (announced && announced->level == level) {
                _levelRewardToClaim = announced;
                gotLevelReward.dispatch(announced);
            } else {
                _levelRewardToClaim = nullptr;
            }
            std::shared_ptr<LevelRewardData> next;
            if (experience.hasOwn("nextLevelReward")) {
                rt::Value r = experience.get("nextLevelReward");
                auto intOf = [&](std::string_view key) { return r.hasOwn(key) ? r.get(key).toInt32() : 0; };
                next = std::make_shared<LevelRewardData>(
                    level + 1, intOf("coins"), intOf("powerUps"), intOf("vipDays"), intOf("tickets"));
            }
            // A reply without a next reward stores null, so an old announcement can't match a
            // later level.
            record->changeProperty("_nextLevelReward", next ? rt::Value(next) : rt::Value::null());
        }
    }
    if (experience.hasOwn("levelProgress"))
        record->changeProperty("_currentProgress", rt::Value(experience.get("levelProgress").toNumber()));
    if (experience.hasOwn("xpToNextLevel"))
        record->changeProperty("_nextLevelXP", rt::Value(experience.get("xpToNextLevel").toInt32()));
    brim::Brim::store().updateModel(record, false, false);
}

// Rebuilds the offers from scratch. Clearing comes before the type check, so a shop that isn't an
// object leaves no offers rather than the old ones.
void LiveEventService::processShop(const rt::Value& shop)
{
    _pregamePowerups.clear();
    if (!shop.isObject())
        return;
    for (const auto& [key, item] : shop.asObject()->entries())
        _pregamePowerups.emplace_back(
            key.str(), LiveQuizMod(key.str(), item.get("cost").toInt32(), item.get("resource").toString()));
}

// Applies the resources that round, finish and collect replies can carry. Each key is optional.
// Coins and power-ups are set, not added, so the reply must carry totals; both are skipped when
// there is no game user.
void LiveEventService::updateUserResources(const rt::Value& reply)
{
    auto user = IGame::instance() ? IGame::instance()->getUser() : nullptr;
    if (reply.hasOwn("vip")) {
        if (auto self = me())
            brim::Brim::accountService().processVipData(reply.get("vip"), self, true);
    }
    if (reply.hasOwn("coins") && user)
        user->setCash(reply.get("coins").toInt32());
    if (reply.hasOwn("experience"))
        processLevelAndXP(reply.get("experience"));
    if (reply.hasOwn("tickets")) {
        if (auto* service = ticketsOf(_mgr))
            service->updateFromServer(reply.get("tickets"));
    }
    if (reply.hasOwn("powerUps") && user)
        user->setPowerups(reply.get("powerUps").toInt32());
    if (reply.hasOwn("badges"))
        processBadges(reply.get("badges"));
}

// Looks only in the cache and takes the first event in sorted order whose state is current. The
// loading screen is removed before the search, so that happens with a null result too.
std::shared_ptr<LiveEvent> LiveEventService::getMostCurrentEvent()
{
    auto events = getCachedLiveEvents();
    if (auto* game = IGame::instance())
        game->removeLoadingScreen();
    for (const auto& event : events) {
        if (event->getState() == LiveEvent::STATE_CURRENT)
            return event;
    }
    return nullptr;
}

// ---- rounds

FuturePtr<std::shared_ptr<LiveEventQuiz>> LiveEventService::getQuiz(const std::shared_ptr<LiveEvent>& event,
    const std::string& playlistId, const std::optional<std::vector<std::string>>& quizMods)
{
    using QuizPtr = std::shared_ptr<LiveEventQuiz>;
    if (!enabled())
        return Future<QuizPtr>::failed(Failure(rt::Value(NOT_LIVE_USER)));
    rt::Value params = rt::Value::newObject();
    params.set("eventId", rt::Value(event->id()));
    params.set("playlistId", rt::Value(playlistId));
    // No value leaves the parameter out, while an empty list is still sent as the text []. The
    // list travels as JSON text, not as a nested array.
    if (quizMods) {
        auto list = rt::Array::create();
        for (const auto& mod : *quizMods)
            list->push(rt::Value(mod));
        params.set("quizMods", rt::Value(rt::JSON::stringify(rt::Value(list))));
    }
    // A round takes two steps: the server's reply, then the users of its opponents. Event,
    // playlist and mods are captured by value because the steps can run after this method has
    // returned.
    auto round = liveRequest("/live-events/quiz/get", params)
                     ->chain([this, event, playlistId, quizMods](const rt::Value& reply) {
                         return getUsersForQuiz(event, playlistId, quizMods, reply);
                     });
    const std::string detail = "eventId:" + event->id() + " playlistId:" + playlistId;
    // This only adds a log entry; the same future is returned, so the caller still receives the
    // failure.
    round->onError([detail] { Logger::error("Error getting quiz ", detail); });
    return round;
}

// Loads the opponents into the user cache before the round is built, because processOpponents
// looks them up there. With no opponents the request is skipped. A reply without a quiz object
// fails with ERROR_NO_QUIZ before any resources are applied.
FuturePtr<std::shared_ptr<LiveEventQuiz>> LiveEventService::getUsersForQuiz(const std::shared_ptr<LiveEvent>& event,
    const std::string& playlistId, const std::optional<std::vector<std::string>>& quizMods, const rt::Value& reply)
{
    using QuizPtr = std::shared_ptr<LiveEventQuiz>;
    rt::Value quiz = reply.get("quiz");
    if (!quiz.isObject())
        return Future<QuizPtr>::failed(Failure(rt::Value(std::string(ERROR_NO_QUIZ))));
    auto ids = rt::Array::create();
    for (const auto& key : keysOf(quiz.get("opponents")))
        ids->push(rt::Value(key));
    if (ids->items.empty())
        return Future<QuizPtr>::completed(processQuizWithCachedUsers(event, playlistId, quizMods, reply));
    return brim::Brim::userService().getUsers(rt::Value(ids), false)->map([this, event, playlistId, quizMods, reply] {
        return processQuizWithCachedUsers(event, playlistId, quizMods, reply);
    });
}

std::shared_ptr<LiveEventQuiz> LiveEventService::processQuizWithCachedUsers(const std::shared_ptr<LiveEvent>& event,
    const std::string& playlistId, const std::optional<std::vector<std::string>>& quizMods, const rt::Value& reply)
{
    updateUserResources(reply);
    rt::Value quiz = reply.get("quiz");
    // Questions come before opponents: processOpponents needs the dropped indexes to keep recorded
    // answers in line with the questions that remain.
    Questions questions = processQuestions(quiz.get("questions"));
    rt::Value opponents = quiz.get("opponents");
    std::vector<std::shared_ptr<LivePlayerQuizAnswers>> players;
    if (!opponents.isNullish())
        players = processOpponents(opponents, questions.dropped);
    return std::make_shared<LiveEventQuiz>(quiz.get("id").isNullish() ? std::string() : quiz.get("id").toString(),
        event, playlistId, std::move(players), std::move(questions.list),
        quizMods.value_or(std::vector<std::string> {}));
}

// Turns recorded opponents into players whose answers line up with the kept questions. Those
// without a cached user are left out, so the list can be shorter than the map.
std::vector<std::shared_ptr<LivePlayerQuizAnswers>> LiveEventService::processOpponents(
    const rt::Value& map, const std::set<std::size_t>& droppedQuestions)
{
    std::vector<std::shared_ptr<LivePlayerQuizAnswers>> players;
    if (!map.isObject())
        return players;
    auto self = me();
    for (const auto& [key, opponent] : map.asObject()->entries()) {
        if (self && key == self->id()) {
            // The local player plays as itself; a recording under its own id cannot be an opponent.
            Logger::warn("Round opponent with the player's own id left out", key);
            continue;
        }
        auto mods = textList(opponent.get("quizMods"));
        const bool doubleDown = std::find(mods.begin(), mods.end(), "doubleDown") != mods.end();
        std::vector<std::shared_ptr<LiveEventAnswer>> answers;
        rt::Value list = opponent.get("answers");
        if (list.isArray()) {
            const auto& items = list.asArray()->items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // The index counts questions as sent. If question 1 of three was dropped, answers
                // 0 and 2 are kept and land at positions 0 and 1, just as the questions do.
                if (droppedQuestions.count(i))
                    continue;
                const rt::Value& recorded = items[i];
                rt::Value timeValue = recorded.get("time");
                // NaN stands for a time that isn't a number, so the isfinite test below covers
                // missing, non-numeric and infinite times. The null pushed there holds the slot,
                // or later answers would shift to the wrong question.
                const double time = timeValue.isNumber() ? timeValue.asNumber() : NAN;
                if (!recorded.isObject() || !std::isfinite(time) || time < 0) {
                    // No usable time: the opponent did not answer this question.
                    answers.push_back(nullptr);
                    continue;
                }
                rt::Value scoreValue = recorded.get("score");
                const double sent = scoreValue.isNullish() ? NAN : scoreValue.toNumber();
                // A comparison with NaN is false, so a missing, non-numeric or negative score is
                // replaced by one computed from the time, taking doubleDown into account. A sent 0
                // is kept.
                const std::int32_t score
                    = sent >= 0 ? rt::toInt32(sent) : ScoreController::getScoreForTime(time, doubleDown);
                rt::Value powerUps = recorded.get("powerUps");
                answers.push_back(std::make_shared<LiveEventAnswer>(
                    recorded.get("isRight").toBoolean(), time, score, textList(powerUps)));
            }
        }
        auto user = brim::Brim::userService().getCachedUserById(key.str());
        if (!user) {
            Logger::error("Couldn't get brimUser for id " + key.str());
            continue;
        }
        players.push_back(std::make_shared<LivePlayerQuizAnswers>(
            user, textOrNull(opponent.get("brimbleId")), std::move(answers), std::move(mods)));
    }
    return players;
}

// Splits the questions into usable ones and the indexes of those left out. The indexes refer to
// the array as sent, not to the shortened list, because recorded answers are numbered that way.
// Anything but an array gives neither questions nor dropped indexes.
LiveEventService::Questions LiveEventService::processQuestions(const rt::Value& array)
{
    Questions questions;
    if (!array.isArray())
        return questions;
    const auto& items = array.asArray()->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        rt::Value c = items[i].get("correctAnswer");
        rt::Value songUrl = c.get("songUrl");
        rt::Value songUrls = c.get("songUrls");
        if (c.isObject() && songUrl.isString() && !songUrl.asString().empty() && songUrls.isObject()) {
            songUrls.set("songUrl", songUrl);
            auto song = LiveEventSong::create(c);
            std::vector<std::shared_ptr<LiveEventChoice>> wrong;
            rt::Value wrongAnswers = items[i].get("wrongAnswers");
            if (wrongAnswers.isArray()) {
                for (const auto& w : wrongAnswers.asArray()->items)
                    wrong.push_back(std::make_shared<LiveEventChoice>(textOrNull(w.get("label"))));
            }
            rt::Value type = items[i].get("type");
            // A question without a type is taken as TYPE_SONG.
            questions.list.push_back(std::make_shared<LiveEventQuestion>(song, std::move(wrong),
                type.isNullish() ? std::string(LiveEventQuestion::TYPE_SONG) : type.toString()));
        } else {
            Logger::error("Song with no sample:" + c.get("songId").toString());
            questions.dropped.insert(i);
        }
    }
    return questions;
}

// Sends the player's answers and completes once the reply has been applied, so whoever waits on
// the future can read the new rank and player count from the event. The completion itself carries
// an empty value.
FuturePtr<rt::Value> LiveEventService::finishQuiz(
    const std::shared_ptr<LiveEventQuiz>& quiz, const std::vector<std::shared_ptr<LiveEventAnswer>>& answers)
{
    auto list = rt::Array::create();
    for (const auto& answer : answers) {
        // Null marks an answer without a power-up list, as opposed to an empty list, which goes
        // out as [].
        rt::Value powerups = rt::Value::null();
        if (answer->powerups) {
            auto names = rt::Array::create();
            for (const auto& name : *answer->powerups)
                names->push(rt::Value(name));
            powerups = rt::Value(names);
        }
        list->push(rt::Value::object({{"isRight", rt::Value(answer->isRight)}, {"time", rt::Value(answer->time)},
            {"score", rt::Value(answer->score)}, {"powerups", powerups}}));
    }
    rt::Value params = rt::Value::object(
        {{"quizId", rt::Value(quiz->id())}, {"answers", rt::Value(rt::JSON::stringify(rt::Value(list)))}});
    auto done = TriggerFuture<rt::Value>::create();
    liveRequest("/live-events/quiz/finish", params)->onResult([this, quiz, done](const Either<Failure, rt::Value>& r) {
        if (r.isLeft()) {
            Logger::error("Error calling quiz/finish:" + r.left().toString());
            done->fail(r.left());
            return;
        }
        finishQuizSucceeded(quiz, r.right());
        done->complete(rt::Value());
    });
    return done;
}

// Resources are applied even when the round has no event or the reply lists no updates. From the
// list only the entry with this event's id is used, and of that only rank and player count.
void LiveEventService::finishQuizSucceeded(const std::shared_ptr<LiveEventQuiz>& quiz, const rt::Value& reply)
{
    updateUserResources(reply);
    const auto& event = quiz->event();
    auto updates = LiveEventUpdate::listFromJson(reply, "Live round finish reply");
    if (!event || !updates)
        return;
    auto mine = std::find_if(updates->begin(), updates->end(), [&](const auto& u) { return u.id == event->id(); });
    if (mine == updates->end())
        return;
    if (mine->myRank)
        event->changeProperty("_myRank", rt::Value(*mine->myRank));
    if (mine->numPlayers)
        event->changeProperty("_numPlayers", rt::Value(*mine->numPlayers));
    brim::Brim::store().updateModel(event, false, false);
    releaseSignals();
}

// ---- leaderboard and rewards

FuturePtr<LeaderboardEntryList> LiveEventService::getLeaderboard(const std::shared_ptr<LiveEvent>& event)
{
    if (!enabled())
        return Future<LeaderboardEntryList>::failed(Failure(rt::Value(NOT_LIVE_USER)));
    return liveRequest("/live-events/leaderboard/get", rt::Value::object({{"eventId", rt::Value(event->id())}}))
        ->chain([this](const rt::Value& reply) { return getUsersForLeaderboard(reply); });
}

// Refreshes the users on the board before building its entries. A reply that can't be parsed fails
// with ERROR_NO_LEADERBOARD.
FuturePtr<LeaderboardEntryList> LiveEventService::getUsersForLeaderboard(const rt::Value& reply)
{
    auto board = LeaderboardReply::fromJson(reply, "Live leaderboard reply");
    if (!board)
        return Future<LeaderboardEntryList>::failed(Failure(rt::Value(std::string(ERROR_NO_LEADERBOARD))));
    rt::Value ids = rt::Value::newArray();
    for (const auto& row : board->rows)
        ids.asArray()->push(rt::Value(row.userId));
    // The trigger lets both cases continue alike: with a session it completes when the refresh
    // calls back, without one it completes at once and the users come from the cache as it stands.
    auto trigger = TriggerFuture<rt::Value>::create();
    auto* session = IGame::instance() ? IGame::instance()->sessionController().get() : nullptr;
    if (session)
        session->refreshBrimInfo(ids, [trigger] { trigger->complete(rt::Value()); });
    else
        trigger->complete(rt::Value());
    // The board moves into the callback so that it lasts until the users are there. The ids must
    // be gathered before this point, while board still holds its rows.
    return trigger->map([this, board = std::move(*board)] { return processLeaderboard(board); });
}

// Skips the user refresh and works with the cache as it is. An unreadable reply gives an empty
// list, where getUsersForLeaderboard would fail.
LeaderboardEntryList LiveEventService::processLeaderboardWithCachedUsers(const rt::Value& reply)
{
    auto board = LeaderboardReply::fromJson(reply, "Live leaderboard reply");
    return board ? processLeaderboard(*board) : LeaderboardEntryList {};
}

// Matches rows with cached users, sorts them, gives out ranks and saves the list on the event.
// Rows without a user are left out before ranking, so they take up no rank.
LeaderboardEntryList LiveEventService::processLeaderboard(const LeaderboardReply& board)
{
    LeaderboardEntryList entries;
    auto self = me();
    for (const auto& row : board.rows) {
        std::shared_ptr<brim::BrimUser> user = brim::Brim::userService().getCachedUserById(row.userId);
        const bool isMe = self && row.userId == self->id();
        if (!user && isMe)
            user = self;
        if (!user) {
            Logger::warn("Leaderboard entry with nonexistent brim user: " + row.userId);
            continue;
        }
        std::shared_ptr<LiveEventBadge> badge;
        // The player's own badge comes from the local record rather than the row; others get one
        // only if the row names a genre.
        if (isMe || user == self)
            badge = getMyLiveEventData()->latestBadge();
        else if (row.badgeGenre)
            badge = std::make_shared<LiveEventBadge>(*row.badgeGenre, row.badgeTimesEarned, row.badgeLastUpdated);
        entries.push_back(
            std::make_shared<LeaderboardEntry>(user, row.brimbleId, row.score, row.level.value_or(-1), badge));
    }
    auto tournament = brim::Brim::store().getModel<LiveEvent>(board.eventId);
    std::stable_sort(
        entries.begin(), entries.end(), [](const auto& a, const auto& b) { return sortByScore(*a, *b) < 0; });
    std::int32_t position = 0;
    std::int32_t previousScore = 0;
    std::int32_t previousRank = -1;
    for (const auto& entry : entries) {
        ++position;
        // Equal scores share a rank and the next one skips ahead: 90, 80, 80, 70 become 1, 2, 2,
        // 4. The position check keeps a first score of 0 from matching the initial previousScore
        // and taking rank -1.
        entry->rank = (position > 1 && entry->score == previousScore) ? previousRank : position;
        previousScore = entry->score;
        previousRank = entry->rank;
    }
    // An empty board leaves the event's stored entries untouched, and an event gone from the store
    // is not brought back; the caller gets the list either way.
    if (tournament && !entries.empty()) {
        auto list = rt::Array::create();
        for (const auto& entry : entries)
            list->push(rt::Value(entry));
        tournament->changeProperty("_leaderboardEntries", rt::Value(list));
        brim::Brim::store().updateModel(tournament, false, true);
    }
    return entries;
}

// Claims on the server, builds the leaderboard and only then runs collectSuccess. The board must
// come first: processLeaderboard looks the event up in the store, and collectSuccess removes it.
FuturePtr<std::shared_ptr<LiveEventRewardResult>> LiveEventService::collectReward(
    const std::shared_ptr<LiveEvent>& event)
{
    return liveRequest("/live-events/collect", rt::Value::object({{"eventId", rt::Value(event->id())}}))
        ->chain([this, event](const rt::Value& reply) {
            return getUsersForLeaderboard(reply)->map([this, event, reply] { return collectSuccess(event, reply); });
        });
}

std::shared_ptr<LiveEventRewardResult> LiveEventService::collectSuccess(
    const std::shared_ptr<LiveEvent>& event, const rt::Value& reply)
{
    // The event stays usable for the reward below, because the caller's shared pointer keeps it
    // alive after the removal.
    brim::Brim::store().removeModel(event);
    releaseSignals();
    updateUserResources(reply);
    auto result = getMyRewardResultForEvent(event, true);
    if (result)
        LiveEventTracking::collectReward(*result);
    return result;
}

// Adds up every range that contains the rank, both ends included. With 100 coins for ranks 1 to 1
// and 50 for 1 to 10, rank 1 gets 150 and rank 5 gets 50. Null means nothing was won.
std::shared_ptr<LiveEventRewardResult> LiveEventService::getRewardResultForEvent(
    const std::shared_ptr<LiveEvent>& event, std::int32_t rank) const
{
    std::int32_t coins = 0, powerups = 0, vipDays = 0, xp = 0, tickets = 0, badges = 0;
    for (const auto& reward : event->rewardList()) {
        if (reward->fromRank <= rank && rank <= reward->toRank) {
            coins += reward->coins;
            powerups += reward->powerups;
            vipDays += reward->vipDays;
            xp += reward->xpBonus;
            tickets += reward->tickets;
            badges += reward->badge();
        }
    }
    std::shared_ptr<LiveEventBadge> badge;
    if (badges != 0)
        badge = std::make_shared<LiveEventBadge>(event->badgeId(), badges, 0);
    if (coins > 0 || powerups > 0 || vipDays > 0 || xp > 0 || tickets > 0 || badge)
        return std::make_shared<LiveEventRewardResult>(event, coins, powerups, vipDays, xp, tickets, badge);
    return nullptr;
}

// Works out the player's reward and takes the event out of the store. setClaimed true clears the
// claim flag and false sets it; the removal happens in both cases.
std::shared_ptr<LiveEventRewardResult> LiveEventService::getMyRewardResultForEvent(
    const std::shared_ptr<LiveEvent>& event, bool setClaimed)
{
    // Tested before the flag changes below, since shouldClaimReward is one half of the condition.
    if (!event->willIGetReward() && !event->shouldClaimReward())
        return nullptr;
    event->setShouldClaimReward(!setClaimed);
    auto result = getRewardResultForEvent(event, event->myRank());
    brim::Brim::store().removeModel(event);
    releaseSignals();
    return result;
}

// ---- orders

int LiveEventService::sortAlpha(const std::string& a, const std::string& b)
{
    // Case is ignored first and only breaks a tie: "anna" comes before "Bob", while "Anna" comes
    // before "anna" because capital letters have the lower byte values.
    if (int folded = compareText(rt::toLowerCase(a), rt::toLowerCase(b)))
        return folded;
    return compareText(a, b);
}

int LiveEventService::sortByScore(const LeaderboardEntry& a, const LeaderboardEntry& b)
{
    // Higher scores come first. Ties go to the name, then to brimbleId or, without one, the user
    // id, which gives tied rows a repeatable order. The rank itself depends on the score alone.
    if (a.score != b.score)
        return a.score > b.score ? -1 : 1;
    if (int byName = sortAlpha(a.displayName(), b.displayName()))
        return byName;
    return compareText(
        a.brimbleId.value_or(a.user ? a.user->id() : ""), b.brimbleId.value_or(b.user ? b.user->id() : ""));
}

// Puts ended events first, then those neither ended nor in the future, then future ones. Name and
// finally id settle equal times, so two events compare equal only when their ids match.
int LiveEventService::sortLiveEvents(const LiveEvent& a, const LiveEvent& b)
{
    auto group = [](const LiveEvent& e) {
        if (e.isEnded())
            return 0;
        return e.getState() == LiveEvent::STATE_FUTURE ? 2 : 1;
    };
    const int ga = group(a);
    const int gb = group(b);
    if (ga != gb)
        return ga < gb ? -1 : 1;
    // Future events compare by start time, the others by end time. Both events are in the same
    // group here, so checking ga is enough.
    if (int byTime = ga == 2 ? compareTimes(a.startTime(), b.startTime()) : compareTimes(a.endTime(), b.endTime()))
        return byTime;
    if (int byName = sortAlpha(a.name(), b.name()))
        return byName;
    return compareText(a.id(), b.id());
}

} // namespace brimble
