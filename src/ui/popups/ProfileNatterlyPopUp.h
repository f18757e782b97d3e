#pragma once

#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"
#include "ui/popups/FeaturePopUp.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// What the two messaging-app popups of the profile pages share: the artwork in its animation, the
// title, the body with its link to the messaging app's presentation, the go and close buttons, and
// the future that completes with null once the popup has gone.
class ProfileNatterlyPopUp : public FeaturePopUp {
public:
    const std::shared_ptr<rt::MovieClip>& popUp() const { return _popUp; }
    const std::shared_ptr<rt::MovieClip>& popUpAnimation() const { return _popUpAnimation; }

protected:
    explicit ProfileNatterlyPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future)
        : _future(std::move(future))
    {
    }
    void build() override;

    virtual std::string_view titleKey() const = 0;
    virtual std::string_view css() const = 0;
    virtual std::string_view bodyKey() const = 0;
    // The body's own placeholders, filled as html.
    virtual std::string fillBody(std::string html) const { return html; }
    // After the body text is in place and before the more-info button follows it.
    virtual void afterBody(const std::shared_ptr<rt::TextField>&) { }
    // Whether the app, or its store page, opened.
    virtual bool goToNatterly() = 0;
    void showNatterlyInterstitial();

    std::shared_ptr<rt::MovieClip> _popUp;
    std::shared_ptr<rt::MovieClip> _popUpAnimation;
    std::shared_ptr<TriggerFuture<rt::Value>> _future;
};

} // namespace brimble
