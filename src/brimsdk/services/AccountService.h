#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "brimsdk/core/BrimModel.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {

class BrimAccount;
class BrimEditableProfile;
class BrimMe;
class BrimReminder;
class BrimVip;
class TrackingService;

// The signed-in player's records (BrimMe with its account and VIP record), the cached user file,
// the pending reminders, and the account changes: profile update, password, user-name and e-mail
// checks, e-mail and social-network pairing. Built by the facade.
//
// The cached user file "brimMyUserData.amf" keeps the user's id, names, picture, social-network
// id, phone numbers and e-mail addresses; the session token goes to the credential store instead
// (a file of its own, the owner's alone). A cached file of an older build that still holds the
// token is read once; the next save moves the token out.
class AccountService {
public:
    using MePtr = std::shared_ptr<BrimMe>;
    using ReminderList = std::vector<std::shared_ptr<BrimReminder>>;

    static constexpr std::string_view ME_DATA_FILE = "brimMyUserData.amf";

    explicit AccountService(TrackingService& trackingService);

    const ModelSignalPtr addedMe;
    const ModelSignalPtr updatedMe;
    const ModelSignalPtr changedMe;
    const ModelSignalPtr addedReminder;
    const ModelSignalPtr updatedReminder;
    const ModelSignalPtr removedReminder;
    const ModelSignalPtr changedReminder;
    // The me object's "notifSettings", at once.
    const std::shared_ptr<brimble::Signal<rt::Value>> processNotifSettings;
    // Queued when the account's addresses change after the library's initialisation; its own
    // listener drops the e-mail reminders of the addresses now confirmed.
    const std::shared_ptr<brimble::Signal<std::shared_ptr<BrimAccount>>> validatedEmail;

    // The cached user file and the stored token taken into the store; null when there is no file.
    MePtr loadMeData();
    // The signed-in user of the last run, as loadMeData gives it, with what a damaged file lost
    // recovered where it can be: a damaged cached file is set aside and the record rebuilt from
    // the server with the token held; a token the credential store lost is taken back from the
    // keychain's session of this application for the same user. Completes with null when
    // nobody can be signed in; at once unless the keychain or the server must be asked.
    brimble::FuturePtr<MePtr> restoreMe();
    // "userId", else "id" (copied into "userId"); null without one. Data from the server (not the
    // local files) also hands the keychain the single-sign-on credentials, when there is a token.
    MePtr processMeData(const rt::Value& meData, bool dispatch = false, bool fromServer = true);
    // A client init or refresh reply whose own user (the entry of "users" with the account's
    // addresses, which the platform shows its holder alone) is not the signed-in user: the token
    // is that user's, who becomes the signed-in user with the token held; the cached user file of
    // the other is set aside. Null when the reply agrees with the signed-in user.
    MePtr adoptTokenHolder(const rt::Value& reply);
    std::shared_ptr<BrimAccount> processAccountData(const rt::Value& acctData, bool dispatch = false);
    std::shared_ptr<BrimVip> processVipData(const rt::Value& vipData, const MePtr& parent, bool dispatch = false);
    // Null without "content".
    std::shared_ptr<BrimReminder> processReminderData(const rt::Value& remData);
    void saveMeData(const MePtr& me);
    // Deletes the cached user file and the stored token.
    void purgeMeData();
    brimble::FuturePtr<MePtr> getMe(bool getCustomData = false);
    ReminderList getCachedReminders() const;
    // Every reminder when the type is null.
    ReminderList getCachedRemindersOfType(const std::optional<std::string>& type) const;

    // Sends the profile's update map; completes with the updated record.
    brimble::FuturePtr<MePtr> updateMeProfile(const BrimEditableProfile& profile);
    // Sends only the salted hash of the password.
    brimble::FuturePtr<rt::Value> updatePassword(const std::string& password);
    // The local check of a user name: "success", "noFeedback" or a "username..." key.
    static std::string validateUsername(std::string_view username, bool forMe = true);
    brimble::FuturePtr<rt::Value> validateUsernameAndCheckAvailability(const std::string& username);
    brimble::FuturePtr<rt::Value> validateEmail(const std::string& email, bool checkAvail = false);
    // Completes with null once the reply's reminders replaced the stored ones.
    brimble::FuturePtr<rt::Value> pairEmail(const std::string& email);
    brimble::FuturePtr<MePtr> pairFacebook();

    TrackingService& trackingService() const { return _trackingService; }

private:
    void replaceReminders(const rt::Value& reply);
    void saveLoginCredentials(const MePtr& me);
    // The cached user file and the token; the token is recorded as the user's own only when the
    // server said so (a record read back from the files may stand beside another user's token).
    void writeMeData(const MePtr& me, bool tokenIsTheUsers);
    // The record of the token's user, as the server gives it to a sign-in with that token.
    brimble::FuturePtr<MePtr> rebuildMe(const std::string& token);

    TrackingService& _trackingService;
    // Expires with the service, so that a late keychain or server answer finds it gone.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brim
