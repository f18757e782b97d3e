#pragma once

#include "ui/generic/Screen.h"

#include <memory>

namespace brimble {

class ScrollController;
struct ScreenRegistry;

// A developer page of the "test" environment: every interstitial of the interstitial table, each
// shown on demand.
class InterstitialList : public Screen {
public:
    static std::shared_ptr<InterstitialList> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<rt::Sprite>& scrollableContent() const { return _scrollableContent; }

private:
    InterstitialList() = default;
    void onArrive() override;
    void onLeave() override;
    void build();

    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scrollController;
};

} // namespace brimble
