#pragma once

#include "ui/interstitials/InterstitialScreen.h"

#include <string>
#include <vector>

namespace brimble {

// A free playlist for inviting friends of the social network, in three goals (5, 15 then 30 in
// all). The friends invited so far are the player flag "InvitedFacebookFriendsForPlaylist".
class InviteFBFriendsForPlaylistInterstitial final : public InterstitialScreen {
public:
    static constexpr const char* FLAG = "InvitedFacebookFriendsForPlaylist";

    explicit InviteFBFriendsForPlaylistInterstitial(std::shared_ptr<Interstitial> interstitial);
    ~InviteFBFriendsForPlaylistInterstitial() override;
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    int friendsGoal() const { return _friendsGoal; }
    int startIndex() const { return _startIndex; }
    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::shared_ptr<rt::MovieClip>& inviteView() const { return _inviteView; }
    const std::shared_ptr<rt::MovieClip>& inviteButton() const { return _inviteButton; }
    const std::shared_ptr<rt::MovieClip>& playlistButton() const { return _playlistButton; }
    // The ids of a stored flag: a list, else none.
    static std::vector<std::string> idsOf(const rt::Value& list);

    // Test access to what the picker, the server and the art's buttons call.
    void userFlagsReturned();
    void inviteFriendsSuccess(const rt::Value& friends);
    void onFreePlaylistAdded(const rt::Value& reply);
    void clickInvite() { onInviteFriendsClicked(); }
    void clickGetFreePlaylist() { onGetFreePlaylistClicked(); }

protected:
    void onAddedToStage() override;

private:
    std::vector<std::string> storedIds() const;
    std::shared_ptr<rt::MovieClip> goalView(int slots, const char* symbol, double f);
    void loadInvitedFriends(const std::vector<std::string>& invites);
    void onInviteFriendsClicked();
    void onGetFreePlaylistClicked();
    void switchToGetAFreePlaylist();
    void setRemainingText(int remaining);

    int _friendsGoal {5};
    int _startIndex {0};
    std::shared_ptr<rt::MovieClip> _content;
    std::shared_ptr<rt::TextField> _topTextField;
    std::shared_ptr<rt::MovieClip> _inviteView;
    std::shared_ptr<rt::MovieClip> _inviteButton;
    std::shared_ptr<rt::MovieClip> _playlistButton;
    // The way out while the player flags are still awaited; the content's own replaces it.
    std::shared_ptr<rt::DisplayObject> _waitingCloseButton;
};

} // namespace brimble
