#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace rt {
class TextField;
}

namespace brimble {

// Keeps the power-up counters (the buttons' count callbacks, then the text fields) showing the
// number of power-ups the player owns.
class PowerUpUIManager {
public:
    using SetCount = std::function<void(unsigned int)>;
    // A registered callback; removal finds it by this handle.
    using SetCountPtr = std::shared_ptr<SetCount>;

    PowerUpUIManager() = delete;

    static int powerupAmount() { return _powerupAmount; }
    static void setPowerupAmount(int value);
    static int getCount();
    static void addSetCountInstance(const SetCountPtr& setCount);
    static void removeSetCountInstance(const SetCountPtr& setCount);
    static void addTextfieldInstance(const std::shared_ptr<rt::TextField>& textfield);
    static void removeTextfieldInstance(const std::shared_ptr<rt::TextField>& textfield);

    static void resetForTesting();

private:
    struct Entry {
        std::shared_ptr<rt::TextField> field;
        double y;
    };
    static void updateInstances();

    static inline int _powerupAmount {0};
    static inline std::vector<SetCountPtr> _setCountInstances;
    static inline std::vector<Entry> _textfieldInstances;
};

} // namespace brimble
