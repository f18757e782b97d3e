#pragma once

#include "platform/native/common/TestSeams.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble::native {

// One local notification as the simulated phone schedules it.
struct LocalNotification {
    // Seconds since 1970.
    std::int64_t fireDate {0};
    std::string alertBody;
    std::string alertAction {"View Details"};
    std::string soundName {"default"};
    // 1 every day, 2 every week, 3 every month, 4 every year, as the local wall clock goes; any
    // other value: once.
    std::uint32_t repeatInterval {0};
    // None: no user info at all.
    std::optional<std::map<std::string, std::string>> userInfo;

    bool operator==(const LocalNotification&) const = default;
};

// The simulated phone's local notifications: the schedule, kept in the device folder (in memory
// only without one) so that it outlives the process, and fired on the loop's clock. A fired
// notification goes to the device log (and to a test's recorder); a repeating one moves on to its
// next time, a single one leaves the schedule. Script thread.
class LocalNotifications {
public:
    static constexpr const char* FILE_NAME = "local-notifications.json";

    static LocalNotifications& shared();

    // Reads the schedule kept in the folder when it is not the one read last. A file that cannot
    // be read as a schedule is set aside (renamed with ".unreadable", logged) and the schedule
    // starts empty. Fires what is due.
    void useFolder(const std::filesystem::path& folder);

    void schedule(LocalNotification notification);
    // Those whose user info has the id in decimal as a key, and with id 0 also those without
    // user info; the others stay.
    void cancel(std::uint32_t id);

    const std::vector<LocalNotification>& scheduled() const { return _scheduled; }
    // Where a test's recorder of the notifications shown goes.
    RecorderSeam<LocalNotification>& recorderSeam() { return _shown; }

    // The next local time of a repeating notification after `fireDate`; `fireDate` for one that
    // does not repeat.
    static std::int64_t nextFireDate(std::int64_t fireDate, std::uint32_t repeatInterval);

    // Forgets the schedule and the folder (the kept file stays).
    void reset();

private:
    LocalNotifications() = default;
    void read();
    void save() const;
    void fireDue();
    void arm();

    std::optional<std::filesystem::path> _folder;
    std::vector<LocalNotification> _scheduled;
    RecorderSeam<LocalNotification> _shown;
    // A timer armed before a reset finds its token gone.
    std::shared_ptr<bool> _armed;
};

} // namespace brimble::native
