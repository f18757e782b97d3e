#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

class ScrollController;
struct ScreenRegistry;

// The legal page: the legal text of the player's region, links to the privacy policy, the support
// site and the terms of use, the version and edition, and on some regions a link to a music-rights
// society's page. Leaving it shows the settings menu over the main screen.
class LegalTermsScreen : public Screen {
public:
    static const std::vector<std::string>& SUPPORTED_LOCALES();

    static std::shared_ptr<LegalTermsScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<rt::MovieClip>& legalTerms() const { return _legalTerms; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::string& targetFrameName() const { return _targetFrameName; }
    const std::string& legalTermsLink() const { return _legalTermsLink; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }

private:
    void onArrive() override;
    void onLeave() override;
    LegalTermsScreen() = default;
    void build();
    void setupScroll();
    void onEnterFrame();
    void onLinkClicked(const std::shared_ptr<rt::DisplayObject>& target);
    void onLegalTermLinkClicked();
    void onBackButtonClick();

    std::shared_ptr<rt::MovieClip> _legalTerms;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Shape> _background;
    std::shared_ptr<rt::Sprite> _holder;
    std::shared_ptr<ScrollController> _scroll;
    std::string _targetFrameName;
    std::string _legalTermsLink;
    rt::ListenerId _enterFrameListener {};
};

} // namespace brimble
