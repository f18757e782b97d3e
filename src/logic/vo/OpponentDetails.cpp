/*
 * Builds an opponent's record from a server object and completes it with the platform user, the
 * challenge status and a location text. The platform user comes from the cache or from a request
 * whose reply arrives through onGetBrimUser(), which then refills the registered location field.
 * Challenge status is looked up through PvPController when asked for. The second half converts the
 * online and compatibility map between script values and typed records.
 */
#include "logic/vo/OpponentDetails.h"

#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "logic/PlatformUser.h"
#include "logic/ValueReader.h"
#include "logic/controller/PvPController.h"
#include "logic/vo/Genre.h"
#include "logic/vo/LocationField.h"

#include <cmath>

namespace brimble {

namespace {

// Besides empty text, "ZZ", "null" and "?" are placeholders that must not appear in a displayed
// location.
bool isPlace(const std::optional<std::string>& part)
{
    return part && !part->empty() && *part != "ZZ" && *part != "null" && *part != "?";
}

} // namespace

std::vector<std::shared_ptr<Genre>> readGenreList(const rt::Value& list, std::string_view where)
{
    std::vector<std::shared_ptr<Genre>> genres;
    if (!list.isArray()) {
        if (!list.isNullish())
            Logger::error(where, "the playlists are not a list; none is read");
        return genres;
    }
    const auto& items = list.asArray()->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto genre = std::make_shared<Genre>();
        try {
            genre->createFromObject(items[i]);
            // Added only after it was read in full, so a playlist that throws midway is left out
            // and the loop goes on with the next one.
            genres.push_back(std::move(genre));
        } catch (const std::exception& e) {
            // The log names the playlist by its index, and also by its id when one can be read.
            std::string which = items[i].isObject() ? ValueReader::text(items[i].get("genreId")).value_or("") : "";
            Logger::error(where,
                "playlist " + std::to_string(i) + (which.empty() ? "" : " (\"" + which + "\")")
                    + " is skipped: " + e.what());
        }
    }
    return genres;
}

// Defined here, where LocationField is a complete type, because the unique_ptr that holds it must
// be able to delete it.
OpponentDetails::~OpponentDetails() = default;

OpponentDetails::OpponentDetails(const rt::Value& data)
    : _locationField(std::make_unique<LocationField>())
{
    if (!data.isObject())
        return;
    auto has = [&](std::string_view key) { return data.hasOwn(key); };
    if (has("id"))
        id = ValueReader::text(data.get("id"));
    if (has("name"))
        name = ValueReader::text(data.get("name"));
    if (has("fuid"))
        fuid = ValueReader::text(data.get("fuid"));
    if (has("brimId"))
        brimId = ValueReader::text(data.get("brimId"));
    if (has("brimPictureUrl"))
        brimPictureUrl = ValueReader::text(data.get("brimPictureUrl"));
    if (brim::UserService* users = platformUserService(); users && brimId && !brimId->empty()) {
        brimUser = users->getCachedUserById(*brimId);
        if (!brimUser) {
            // The callback holds a plain this, and the reply may come after the record is gone.
            // The weak token expires with the record and is tested before this is used.
            std::weak_ptr<int> alive = _lifetime;
            users->getUser(*brimId, false)->onSuccess([this, alive](const std::shared_ptr<brim::BrimUser>& user) {
                if (!alive.expired())
                    onGetBrimUser(user);
            });
        }
    }
    auto place = [&](std::string_view key, std::optional<std::string>& field) {
        if (!has(key))
            return;
        auto value = ValueReader::text(data.get(key));
        // "ZZ" leaves the field as it was instead of storing the placeholder; the other
        // placeholders are stored and filtered by isPlace() later.
        if (value != "ZZ")
            field = value;
    };
    place("country", country);
    place("region", region);
    place("city", city);
    // Built from the server's place fields. It is separate from getLocation(), which reads the
    // platform user's profile.
    location = computeLocation(city, region, country);
    if (has("playlists"))
        bestPlaylists = readGenreList(data.get("playlists"), "OpponentDetails");
    if (has("isVip"))
        isVip = data.get("isVip").toBoolean();
    if (has("lastConnection"))
        lastConnection = data.get("lastConnection").toInt32();
    // Adding 0.5 before the cut to an integer rounds to the nearest one: 72.4 becomes 72.9 and
    // gives 72, while 72.5 becomes 73.
    if (has("musicCompatibility"))
        musicCompatibility = rt::Value(data.get("musicCompatibility").toNumber() + 0.5).toInt32();
}

std::shared_ptr<PvPStatus> OpponentDetails::getPvpStatus()
{
    // A status once found is kept and returned from then on; a null result is not kept, so the
    // next call asks the controller again.
    if (!pvp && id) {
        if (PvPController* controller = PvPController::instance())
            pvp = controller->getPvpStatus(*id);
    }
    return pvp;
}

bool OpponentDetails::getChallenged() const
{
    PvPController* controller = PvPController::instance();
    // Asks the controller afresh instead of using the kept status, so the answer follows its
    // present state.
    return controller && id && controller->getPvpStatus(*id) != nullptr;
}

std::optional<std::string> OpponentDetails::getLocation() const
{
    if (!brimUser || !brimUser->profile())
        return std::nullopt;
    return brimUser->profile()->location();
}

void OpponentDetails::registerLocationTextField(const std::shared_ptr<rt::TextField>& field)
{
    // The provider reads the profile at each fill, so the field can be registered before the
    // platform user has arrived: it shows an empty text until then.
    _locationField->registerField(field, [this] { return getLocation().value_or(""); });
}

void OpponentDetails::onGetBrimUser(const std::shared_ptr<brim::BrimUser>& user)
{
    // Set before the fill, because the text provider reads the location through brimUser.
    brimUser = user;
    _locationField->fill();
}

std::string OpponentDetails::computeLocation(const std::optional<std::string>& city,
    const std::optional<std::string>& region, const std::optional<std::string>& country)
{
    std::string location;
    auto add = [&](const std::string& part) {
        if (!location.empty())
            location += ", ";
        location += part;
    };
    if (isPlace(city))
        add(*city);
    // The region is shown for the United States only: "Austin", "TX", "US" gives "Austin, TX, US",
    // while "Lyon", "ARA", "FR" gives "Lyon, FR".
    if (country && *country == "US" && isPlace(region))
        add(*region);
    if (isPlace(country))
        add(*country);
    return location;
}

std::optional<OpponentActivity> OpponentActivity::fromJson(const rt::Value& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const rt::Object& fields = *entry.asObject();
    OpponentActivity activity;
    const rt::Value* online = fields.find("online");
    // Only a real boolean true counts as online; 1 or the text "true" does not.
    activity.online = online && online->strictEquals(rt::Value(true));
    const rt::Value* compatibility = fields.find("musicCompatibility");
    if (compatibility && (compatibility->isNumber() || compatibility->isString())) {
        const double number = compatibility->toNumber();
        // A text such as "85" is read as 85. Text that is no number, or an infinite value, becomes
        // 0, so NaN never reaches the record from here.
        activity.musicCompatibility = std::isfinite(number) ? number : 0;
    }
    return activity;
}

OpponentActivity::ById OpponentActivity::mapFromValue(const rt::Value& map, std::string_view logTitle)
{
    ById activities;
    if (!map.isObject())
        return activities;
    for (const auto& [id, entry] : map.asObject()->entries()) {
        // An entry that is no object drops out alone with a warning; the other opponents are kept.
        if (auto activity = fromJson(entry))
            activities.insert_or_assign(id.str(), *activity);
        else
            Logger::warn(logTitle, DROPPED);
    }
    return activities;
}

// Writes the same member names that fromJson() reads, so a map written here can be read back by
// mapFromValue().
rt::Value OpponentActivity::mapToValue(const ById& activities)
{
    rt::Value map = rt::Value::newObject();
    for (const auto& [id, activity] : activities)
        map.set(
            id, rt::Value::object({{"online", activity.online}, {"musicCompatibility", activity.musicCompatibility}}));
    return map;
}

} // namespace brimble
