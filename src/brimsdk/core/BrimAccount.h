/*
 * Holds the account's state in public members with initial values, beside read accessors for part
 * of them. Strings and arrays come back by reference, so a held reference follows later changes
 * and must not outlive the account; flags come back as copies. The implementation registers the
 * same members by name for reflection, so a renamed member has to be renamed there too.
 */
#pragma once

#include "brimsdk/core/BrimModel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brim {

// The signed-in player's account: addresses, the platform session token, notification and
// privacy flags.
class BrimAccount : public BrimModel {
    RT_CLASS(BrimAccount)
public:
    // The flags a "privacySettings" object may set, by their names there.
    static constexpr std::array<std::string_view, 13> SETTING_FLAGS {"contactRequestEmail", "contactRequestNotif",
        "newFriendEmail", "newFriendNotif", "newGroupMessageNotif", "newMessageNotif", "newVersionEmail",
        "newVersionNotif", "appearInSearch", "showBirthdate", "showGender", "showLocation", "showLastName"};

    explicit BrimAccount(std::string identity = "");

    bool isNewAppUser() const { return _isNewAppUser; }
    // The pointer is const but the array it points to is not: whoever changes its items changes
    // the account's own list.
    const std::shared_ptr<rt::Array>& emails() const { return _emails; }
    const std::shared_ptr<rt::Array>& phoneNumbers() const { return _phoneNumbers; }
    bool canEditUserName() const { return _canEditUserName; }
    const std::optional<std::string>& locale() const { return _locale; }
    bool showLocation() const { return _showLocation; }
    bool showBirthdate() const { return _showBirthdate; }
    bool showGender() const { return _showGender; }
    bool appearInSearch() const { return _appearInSearch; }
    bool showLastName() const { return _showLastName; }
    bool hasPushEnabled() const { return _hasPushEnabled; }
    const std::optional<std::string>& authToken() const { return _authToken; }

    // The session token stays out of the model database: the protected credential store keeps it.
    std::set<std::string> doNotParse() const override;

    std::shared_ptr<rt::Array> _emails;
    std::shared_ptr<rt::Array> _phoneNumbers;
    std::optional<std::string> _authToken;
    std::optional<std::string> _locale;
    bool _isNewAppUser {false};
    // The one flag that starts true: until it is cleared, BrimEditableProfile::setUserName treats
    // a name change as allowed.
    bool _canEditUserName {true};
    // Each name in SETTING_FLAGS is one of the fields from here down without its underscore, as
    // contactRequestEmail is for `_contactRequestEmail`.
    bool _contactRequestEmail {false};
    bool _contactRequestNotif {false};
    bool _newFriendEmail {false};
    bool _newFriendNotif {false};
    bool _newGroupMessageNotif {false};
    bool _newMessageNotif {false};
    bool _newVersionEmail {false};
    bool _newVersionNotif {false};
    // Has no entry in SETTING_FLAGS, unlike the other flags from `_contactRequestEmail` down.
    bool _hasPushEnabled {false};
    bool _appearInSearch {false};
    bool _showBirthdate {false};
    bool _showGender {false};
    bool _showLocation {false};
    bool _showLastName {false};
};

} // namespace brim
