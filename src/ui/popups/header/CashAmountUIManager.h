#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace rt {
class TextField;
}

namespace brimble {

// Keeps every registered coin field showing the player's coin balance, grouped the locale's way.
class CashAmountUIManager {
public:
    CashAmountUIManager() = delete;

    static int cashAmount() { return _cashAmount; }
    static void setCashAmount(int value);
    static int getCount();
    static void addInstance(const std::shared_ptr<rt::TextField>& textfield);
    static void removeInstance(const std::shared_ptr<rt::TextField>& textfield);

    static void resetForTesting();

private:
    struct Entry {
        std::shared_ptr<rt::TextField> field;
        double y;
    };
    static void updateInstances();

    static inline int _cashAmount {0};
    static inline std::optional<std::vector<Entry>> _instances;
};

} // namespace brimble
