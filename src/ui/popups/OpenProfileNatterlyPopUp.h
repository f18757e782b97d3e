/*
 * Supplies the texts, link style and click target that the shared messaging-app popup asks for
 * through its virtual methods, keeping the name and id they need.
 */
#pragma once

#include "ui/popups/ProfileNatterlyPopUp.h"

#include <optional>

namespace brimble {

// Invites the player to open another player's profile in the messaging app.
class OpenProfileNatterlyPopUp : public ProfileNatterlyPopUp {
public:
    // `params` is read as an array with the full name at index 0 and the id at index 1; `future`
    // completes with null once the popup has closed.
    static std::shared_ptr<OpenProfileNatterlyPopUp> create(
        std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::string& fullName() const { return _fullName; }
    const std::string& grandoId() const { return _grandoId; }

protected:
    void build() override;
    std::string_view titleKey() const override { return "OPEN_PROFILE_NATTERLY_POPUP_TITLE"; }
    std::string_view css() const override { return "a {color: #116785; text-decoration: underline;}"; }
    std::string_view bodyKey() const override { return "OPEN_PROFILE_NATTERLY_POPUP_BODY"; }
    std::string fillBody(std::string html) const override;
    void afterBody(const std::shared_ptr<rt::TextField>& message) override;
    bool goToNatterly() override;

private:
    OpenProfileNatterlyPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params);

    // Kept as plain text; `fillBody` escapes it when it enters the html.
    std::string _fullName;
    std::string _grandoId;
};

} // namespace brimble
