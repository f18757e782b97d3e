#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace rt {
class TextField;
}

namespace brimble {

// Keeps every registered display showing the player's best score of the week, in plain decimal.
class BestWeeklyScoreUIManager {
public:
    BestWeeklyScoreUIManager() = delete;

    static int bestWeeklyScore() { return _bestWeeklyScore; }
    static void setBestWeeklyScore(int value);
    static int getCount() { return _instances ? static_cast<int>(_instances->size()) : 0; }
    static void addInstance(const std::shared_ptr<rt::TextField>& textfield);
    static void removeInstance(const std::shared_ptr<rt::TextField>& textfield);

    static void resetForTesting();

private:
    static void updateInstances();

    static inline int _bestWeeklyScore {0};
    static inline std::optional<std::vector<std::shared_ptr<rt::TextField>>> _instances;
};

} // namespace brimble
