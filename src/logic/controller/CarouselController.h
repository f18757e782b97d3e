#pragma once

#include "core/controller/AbstractController.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// Merges the home carousel's panel pool with the server's "carousel" choice: which panels show, in
// which order and with which data.
class CarouselController : public AbstractController {
public:
    using ViewList = std::vector<std::shared_ptr<CarouselViewInfo>>;

    static constexpr std::int32_t LOW = 1;
    static constexpr std::int32_t MED = 2;
    static constexpr std::int32_t HIGH = 3;
    static constexpr std::string_view CROSS_PROMO_PANEL = "CrossPromoPanel";

    explicit CarouselController(ViewList views = {});
    ~CarouselController() override;

    static CarouselController* instance() { return s_instance; }

    void forceHighScorePanel();
    void trackClickOnCrossPromo(const std::string& defaultPanelName, const std::optional<std::string>& trackingSuffix);
    // The panels of the last server choice whose precondition holds now, in order.
    ViewList getDisplayViews() const;
    void updateCarouselFromBackend(const rt::Value& serviceData);

    const ViewList& frontendPool() const { return _frontendPool; }

private:
    static inline CarouselController* s_instance {nullptr};

    ViewList _frontendPool;
    ViewList _displayViews;
};

} // namespace brimble
