/*
 * Supplies the texts, link style and destination that turn the shared messaging-app popup into the
 * one for profile editing.
 */
#pragma once

#include "ui/popups/ProfileNatterlyPopUp.h"

#include <optional>

namespace brimble {

// Tells the player, from the profile editor, that the profile can be edited in the messaging app.
class EditProfileInNatterlyPopUp : public ProfileNatterlyPopUp {
public:
    // The params argument may be left out and is ignored by the definition; the future is handed
    // on to the base class.
    static std::shared_ptr<EditProfileInNatterlyPopUp> create(
        std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params = std::nullopt);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

protected:
    void build() override;
    std::string_view titleKey() const override { return "EDIT_PROFILE_NATTERLY_POPUP_TITLE"; }
    std::string_view css() const override { return "a:link {color: #116785; text-decoration: underline;}"; }
    std::string_view bodyKey() const override { return "EDIT_PROFILE_NATTERLY_POPUP_BODY"; }
    bool goToNatterly() override;

private:
    // Private, so that instances come from create() and are owned by a shared_ptr from the start.
    explicit EditProfileInNatterlyPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future)
        : ProfileNatterlyPopUp(std::move(future))
    {
    }
};

} // namespace brimble
