#pragma once

#include "async/Signal.h"
#include "core/controller/AbstractController.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

// The region whose playlists the shop shows: the player's pick on the region screen, or else the
// device's region when the game server offers playlists for it. The pick lasts for the run.
class RegionController : public AbstractController {
public:
    static constexpr std::string_view DEFAULT_REGION = "en-US";

    RegionController();
    ~RegionController() override;

    // The controller built last, or null.
    static RegionController* instance() { return s_instance; }

    // The playlist locales the game server offers; null before they are known.
    rt::Value getSupportedRegions() const;
    // `locale` when the offered regions are known and hold it, else the default region.
    std::string getSupportedRegion(const std::string& locale) const;
    // The selected region; the first call chooses the default.
    std::string getSelectedRegion();
    void setSelectedRegion(const std::string& locale);

    // Tells the shop that another region is selected.
    const std::shared_ptr<Signal<>>& regionsUpdated() const { return _regionsUpdated; }

private:
    std::shared_ptr<Signal<>> _regionsUpdated {std::make_shared<Signal<>>()};
    std::optional<std::string> currentRegion;

    static inline RegionController* s_instance {nullptr};
};

} // namespace brimble
