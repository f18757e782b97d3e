#pragma once

#include "async/Signal.h"
#include "runtime/values/Value.h"
#include "ui/screens/friends/PickerScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace brimble {

class AlphabetizedScrollList;
class FriendPictures;
class ScrollListEvent;
class SelectionStrip;
template<typename T> class DynamicPool;

// Up to 15 social-network friends who have neither the game nor an invitation yet, ticked in a
// lettered list and shown as thumbnails in a strip; the invite button sends them the social
// network's requests, and the friends the request result names go to `onSelectionDone`.
class SelectMultipleFacebookFriendsScreen : public PickerScreen {
public:
    using Obj = std::shared_ptr<rt::DisplayObject>;
    using SelectionSignal = Signal<rt::Value>;

    static constexpr int SELECT_LIMIT = 15;
    static constexpr const char* INVITED_FLAG = "InvitedFacebookFriendsForPlaylist";

    static std::shared_ptr<SelectMultipleFacebookFriendsScreen> create();
    ~SelectMultipleFacebookFriendsScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // Dispatched with an array of the friends (records of the friends array).
    const std::shared_ptr<SelectionSignal>& onSelectionDone() const { return _onSelectionDone; }
    void loadFriends(const rt::Value& friendsArray = rt::Value::null());
    void goBack() override;
    void inviteFriendsClicked();
    void onInvited(const rt::Value& data);
    // The request result's ids: the values of its indexed keys.
    static std::vector<std::string> paramStringToArray(const std::string& paramString);

    const std::vector<rt::Value>& selected() const { return _selected; }
    const std::vector<rt::Value>& shownFriends() const { return _shownFriends; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& footer() const { return _footer; }
    const std::shared_ptr<AlphabetizedScrollList>& contactScrollList() const { return _contactScrollList; }
    const std::unique_ptr<SelectionStrip>& strip() const { return _strip; }
    const std::shared_ptr<FriendPictures>& pictures() const { return _profilePictureReference; }

private:
    SelectMultipleFacebookFriendsScreen();
    void buildOnce() override;
    void buildLists() override;
    void firstEntered() override;
    void disposeLists() override;
    void fetchFBFriends();
    void setupFriend(const Obj& element, const rt::Value& friendEntry, bool doLoad);
    void setupLetterHeader(const Obj& letterTab, const std::string& letter);
    void onScrollListClick(ScrollListEvent& event);
    void elementClickedAction(const rt::Value& friendEntry, const Obj& element);
    void removeElementFromThumb(const rt::Value& friendEntry);
    void refreshSelectedList();

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _footer;
    std::shared_ptr<DynamicPool<Obj>> _contactElementPool;
    std::shared_ptr<DynamicPool<Obj>> _letterTabPool;
    std::shared_ptr<AlphabetizedScrollList> _contactScrollList;
    std::unique_ptr<SelectionStrip> _strip;
    std::shared_ptr<FriendPictures> _profilePictureReference;
    // What the list shows: empty until the friends arrive, then the invitable ones.
    std::vector<rt::Value> _shownFriends;
    std::vector<rt::Value> _selected;
    std::shared_ptr<SelectionSignal> _onSelectionDone {std::make_shared<SelectionSignal>()};
};

} // namespace brimble
