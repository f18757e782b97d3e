#pragma once

// Fills the screen manager's registry slots of the feature popups with their classes, and hands
// the family the manager whose current popup it closes.

#include <memory>

namespace brimble {

class IScreenManager;

class FeaturePopUps {
public:
    FeaturePopUps() = delete;
    static void registerAll(const std::shared_ptr<IScreenManager>& manager);
};

} // namespace brimble
