/*
 * Keeps a list of scheduled notifications in memory, mirrors it to a JSON file, and shows entries
 * when their time comes. Fire dates are in seconds while the runtime clock and timers use
 * milliseconds. Changes are saved, due entries are shown, and then one timer is armed for the
 * earliest date left; that timer repeats the last two steps. Loading a folder follows the same
 * order, so entries that fell due in the meantime are shown at once.
 */
#include "platform/native/halves/LocalNotifications.h"

#include "platform/native/common/DeviceLog.h"
#include "runtime/files/FileStream.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace brimble::native {

namespace {

// Carries the reason a schedule is refused from the record helpers up to read(), which catches it
// and logs it.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

rt::Value member(const rt::Value& record, const char* name)
{
    return record.get(name);
}

std::string text(const rt::Value& record, const char* name)
{
    const rt::Value value = member(record, name);
    if (!value.isString())
        throw Unreadable(std::string("\"") + name + "\" is no text");
    return value.asString();
}

// Both bounds are allowed. NaN fails because it is unequal to itself, infinity because it exceeds
// `high`, and 2.5 because it truncates to 2. The check has to come before the callers cast the
// result to an integer type.
double wholeNumber(const rt::Value& record, const char* name, double low, double high)
{
    const rt::Value value = member(record, name);
    if (!value.isNumber() || std::trunc(value.asNumber()) != value.asNumber() || value.asNumber() < low
        || value.asNumber() > high)
        throw Unreadable(std::string("\"") + name + "\" is no whole number in range");
    return value.asNumber();
}

LocalNotification fromRecord(const rt::Value& record)
{
    if (!record.isObject())
        throw Unreadable("an entry is no object");
    LocalNotification n;
    // Whole numbers up to 1e15 are exact in a double, whose limit is about 9e15, so a date
    // survives the trip through JSON unchanged.
    n.fireDate = static_cast<std::int64_t>(wholeNumber(record, "fireDate", 0, 1e15));
    n.alertBody = text(record, "alertBody");
    n.alertAction = text(record, "alertAction");
    n.soundName = text(record, "soundName");
    // The upper bound is the largest 32-bit unsigned value. Values above 4 are accepted and count
    // as not repeating in nextFireDate.
    n.repeatInterval = static_cast<std::uint32_t>(wholeNumber(record, "repeatInterval", 0, 4294967295.0));
    const rt::Value info = member(record, "userInfo");
    // Null and an empty object are kept apart, because cancel treats them differently: id 0
    // matches a notification without user info, but not one whose map is empty.
    if (info.isObject()) {
        std::map<std::string, std::string> entries;
        for (const auto& [key, value] : info.asObject()->entries()) {
            if (!value.isString())
                throw Unreadable("a user info value is no text");
            entries[key.str()] = value.asString();
        }
        n.userInfo = std::move(entries);
    } else if (!info.isNullish()) {
        throw Unreadable("\"userInfo\" is neither an object nor null");
    }
    return n;
}

rt::Value toRecord(const LocalNotification& n)
{
    auto record = rt::Value::newObject();
    record.set("fireDate", static_cast<double>(n.fireDate));
    record.set("alertBody", n.alertBody);
    record.set("alertAction", n.alertAction);
    record.set("soundName", n.soundName);
    record.set("repeatInterval", static_cast<double>(n.repeatInterval));
    if (n.userInfo) {
        auto info = rt::Value::newObject();
        for (const auto& [key, value] : *n.userInfo)
            info.set(key, value);
        record.set("userInfo", info);
    } else {
        record.set("userInfo", rt::Value::null());
    }
    return record;
}

// Used for the log line. The map is sorted, so with several keys the smallest one is named.
std::string idOf(const LocalNotification& n)
{
    if (!n.userInfo || n.userInfo->empty())
        return "none";
    return n.userInfo->begin()->first;
}

} // namespace

LocalNotifications& LocalNotifications::shared()
{
    static LocalNotifications instance;
    return instance;
}

// Steps by a day, a week, a month or a year for 1 to 4. For other values the date comes back
// unchanged, which fireDue takes to mean that the notification does not repeat.
std::int64_t LocalNotifications::nextFireDate(std::int64_t fireDate, std::uint32_t repeatInterval)
{
    if (repeatInterval < 1 || repeatInterval > 4)
        return fireDate;
    std::time_t t = static_cast<std::time_t>(fireDate);
    std::tm local {};
    localtime_r(&t, &local);
    switch (repeatInterval) {
    case 1:
        local.tm_mday += 1;
        break;
    case 2:
        local.tm_mday += 7;
        break;
    case 3:
        local.tm_mon += 1;
        break;
    default:
        local.tm_year += 1;
        break;
    }
    // The same wall-clock time, whatever daylight saving does in between.
    local.tm_isdst = -1;
    // mktime carries overflowing fields, so 31 January plus one day goes in as day 32 and comes
    // out as 1 February. For a daily 09:00 across a night when clocks go forward an hour, the
    // result is 23 hours later, not 24.
    return static_cast<std::int64_t>(std::mktime(&local));
}

void LocalNotifications::useFolder(const std::filesystem::path& folder)
{
    if (_folder && *_folder == folder)
        return;
    _folder = folder;
    // Cleared first because read() leaves the list alone when the new folder has no file, and the
    // old folder's entries must not carry over.
    _scheduled.clear();
    read();
    fireDue();
    arm();
}

void LocalNotifications::read()
{
    // Without a folder the schedule lives in memory alone; save() has the same condition.
    if (!_folder || _folder->empty())
        return;
    const std::filesystem::path file = *_folder / FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return;
    try {
        std::string content;
        // Open and parse errors become Unreadable here, so a single handler below deals with every
        // reason.
        try {
            auto bytes = rt::FileStream::readRegularFile(rt::File(file.string()));
            content.assign(bytes.begin(), bytes.end());
        } catch (const rt::IOError&) {
            throw Unreadable("cannot be opened");
        }
        rt::Value list;
        try {
            list = rt::JSON::parse(content);
        } catch (const rt::JSONError&) {
            throw Unreadable("not JSON");
        }
        if (!list.isArray())
            throw Unreadable("not a list");
        // Collected in a local list first: if the third record is bad, the two before it are not
        // taken over either.
        std::vector<LocalNotification> read;
        for (const rt::Value& record : list.asArray()->items)
            read.push_back(fromRecord(record));
        _scheduled = std::move(read);
    } catch (const Unreadable& e) {
        // The file is moved because the next save writes to its name and would replace the
        // content.
        std::filesystem::path aside = file;
        aside += ".unreadable";
        std::filesystem::rename(file, aside, ec);
        DeviceLog::write(std::string("Local notification schedule unreadable (") + e.what() + "): set aside as "
            + aside.filename().string() + ", starting empty");
    }
}

void LocalNotifications::save() const
{
    if (!_folder || _folder->empty())
        return;
    auto list = rt::Value::newArray();
    for (const LocalNotification& n : _scheduled)
        list.asArray()->push(toRecord(n));
    const std::string body = rt::JSON::stringify(list);
    // Owner-only from its creation on, whatever the process umask, and replaced whole: a failed
    // write leaves the schedule kept before it.
    try {
        rt::FileStream::writeFileAtomically(rt::File((*_folder / FILE_NAME).string()),
            reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), 0600);
    } catch (const rt::IOError& e) {
        DeviceLog::write(std::string("Local notification schedule could not be written: ") + e.what());
    }
}

// Saved before anything is shown. A notification that is already due is then shown at once, and
// fireDue saves again. Entries with the same id are not merged.
void LocalNotifications::schedule(LocalNotification notification)
{
    _scheduled.push_back(std::move(notification));
    save();
    fireDue();
    arm();
}

void LocalNotifications::cancel(std::uint32_t id)
{
    const std::string key = std::to_string(id);
    auto before = _scheduled.size();
    // Removes every match, so id 7 takes all entries whose user info has the key "7".
    std::erase_if(
        _scheduled, [&](const LocalNotification& n) { return n.userInfo ? n.userInfo->contains(key) : id == 0; });
    // When nothing matched, the file and the running timer are left as they are.
    if (_scheduled.size() != before) {
        save();
        arm();
    }
}

void LocalNotifications::fireDue()
{
    // Milliseconds become whole seconds, rounded down: 1700000000999 gives 1700000000, so nothing
    // is shown before its second begins.
    const auto now = static_cast<std::int64_t>(std::floor(rt::now() / 1000));
    bool changed = false;
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        if (it->fireDate > now) {
            ++it;
            continue;
        }
        changed = true;
        // Recorded before the date is moved on, so the entry still has the date it fired for.
        _shown.record(*it);
        DeviceLog::write("Local notification shown: " + idOf(*it) + " \"" + it->alertBody + "\"");
        // Take a daily entry due Monday 09:00 when it is now Thursday 10:00. It is shown once,
        // then the loop steps through Tuesday, Wednesday and Thursday and leaves Friday 09:00 as
        // the new date. The loop also ends if a step does not move the date forward.
        std::int64_t next = nextFireDate(it->fireDate, it->repeatInterval);
        if (next == it->fireDate) {
            it = _scheduled.erase(it);
            continue;
        }
        // A phone that was off shows a repeating notification once, then keeps its rhythm.
        while (next <= now && next > it->fireDate) {
            it->fireDate = next;
            next = nextFireDate(next, it->repeatInterval);
        }
        it->fireDate = next;
        ++it;
    }
    if (changed)
        save();
}

void LocalNotifications::arm()
{
    // A new token drops the old one, so timers set earlier find theirs expired and do nothing.
    // This comes before the empty check so that clearing the list also stops a pending timer.
    _armed = std::make_shared<bool>(true);
    if (_scheduled.empty())
        return;
    std::int64_t earliest = _scheduled.front().fireDate;
    for (const LocalNotification& n : _scheduled)
        earliest = std::min(earliest, n.fireDate);
    // For a date of 1700000010 at clock 1700000005500 the delay is 4500 ms. A date in the past
    // gives 0 instead of a negative delay.
    const double delay = std::max(0.0, static_cast<double>(earliest) * 1000 - rt::now());
    std::weak_ptr<bool> armed = _armed;
    rt::setTimeout(
        [this, armed] {
            if (armed.expired())
                return;
            // If the timer comes a little early, nothing is due yet and arm() sets another for the
            // time that remains.
            fireDue();
            arm();
        },
        delay);
}

void LocalNotifications::reset()
{
    // Dropping the token disarms the pending timer. The schedule file is kept, and because the
    // folder is unset, useFolder reads it again even for the same path.
    _armed.reset();
    _folder.reset();
    _scheduled.clear();
    _shown.install(nullptr);
}

} // namespace brimble::native
