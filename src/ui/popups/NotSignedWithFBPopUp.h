#pragma once

// Tells a player without a Facebook sign-in that a feature needs it and offers to pair the account;
// its texts come from a table of configurators keyed by a type.

#include "ui/popups/FeaturePopUp.h"

#include <map>

namespace brimble {

class NotSignedWithFBPopUp final : public FeaturePopUp {
public:
    static constexpr std::string_view TYPE_DEFAULT = "default";
    static constexpr std::string_view TYPE_SOCIAL = "social";

    static std::shared_ptr<NotSignedWithFBPopUp> create(
        const std::string& type = "default", Callback closeCallback = nullptr);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    const std::string& type() const { return _type; }
    std::shared_ptr<rt::MovieClip> notSignedWithFB;

private:
    NotSignedWithFBPopUp(const std::string& type, Callback closeCallback);
    void build() override;
    void onClose();
    void onFacebookClick();
    void defaultTextConfigurator();
    void SocialFeatureDefaultTextConfigurator();
    void configure(std::string_view headerKey);

    std::string _type;
    Callback _closeCallback;
    std::map<std::string, void (NotSignedWithFBPopUp::*)(), std::less<>> registeredTypes;
};

} // namespace brimble
