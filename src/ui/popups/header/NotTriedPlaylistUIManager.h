#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

// Keeps every registered display showing the number of new-release playlists the player has not tried, hidden at 0, in
// plain decimal.
class NotTriedPlaylistUIManager {
public:
    NotTriedPlaylistUIManager() = delete;

    static int notTriedCount() { return _notTriedCount; }
    static void setNotTriedCount(int value);
    static int getCount() { return _instances ? static_cast<int>(_instances->size()) : 0; }
    static void addInstance(const std::shared_ptr<rt::MovieClip>& clip);
    static void removeInstance(const std::shared_ptr<rt::MovieClip>& clip);

    static void resetForTesting();

private:
    static void updateInstances();

    static inline int _notTriedCount {0};
    static inline std::optional<std::vector<std::shared_ptr<rt::MovieClip>>> _instances;
};

} // namespace brimble
