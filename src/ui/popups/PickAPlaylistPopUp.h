#pragma once

// A one-time coach mark pointing the player to the playlist shop: a tap on its circle opens the
// shop, any tap takes it away.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class PickAPlaylistPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<PickAPlaylistPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> content;
    std::shared_ptr<rt::MovieClip> background;

private:
    PickAPlaylistPopUp();
    void build() override;
    void onLeave() override;
    void dispose();
    void onRefreshText();
    void openShop();

    rt::ListenerId _refreshListener {0};
    bool _shopArmed {true};
    bool _removeArmed {true};
    bool _disposed {false};
};

} // namespace brimble
