#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace rt {
class TextField;
}

namespace brimble {

// Keeps every registered display showing the number of genres the player owns, in plain decimal.
class GenreCountUIManager {
public:
    GenreCountUIManager() = delete;

    static int genreCount() { return _genreCount; }
    static void setGenreCount(int value);
    static int getCount() { return _instances ? static_cast<int>(_instances->size()) : 0; }
    static void addInstance(const std::shared_ptr<rt::TextField>& textfield);
    static void removeInstance(const std::shared_ptr<rt::TextField>& textfield);

    static void resetForTesting();

private:
    static void updateInstances();

    static inline int _genreCount {0};
    static inline std::optional<std::vector<std::shared_ptr<rt::TextField>>> _instances;
};

} // namespace brimble
