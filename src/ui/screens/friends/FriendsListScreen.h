#pragma once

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
class FBListItem;
class FriendPictures;
class ScrollListEvent;
template<typename T> class DynamicPool;

// The player's social-network friends under letter headers, with an "all" and a "playing" tab; each
// row tells whether a challenge with that friend runs and whose turn it is, and a tap challenges the
// friend. The footer's share button posts the game to the player's own wall.
class FriendsListScreen : public PickerScreen {
public:
    using Obj = std::shared_ptr<rt::DisplayObject>;

    static constexpr int ALL_FRIENDS = 0;
    static constexpr int PLAYING_FRIENDS = 1;

    static std::shared_ptr<FriendsListScreen> create(const rt::Value& friendsArray = rt::Value::null());
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& staticClassInfo();

    int currentMode() const { return _currentMode; }
    const std::vector<rt::Value>& currentFriendsArray() const { return *_currentFriendsArray; }
    const std::vector<rt::Value>& playingFriendsArray() const { return _playingFriendsArray; }
    const std::vector<rt::Value>& allFriendsArray() const { return _allFriendsArray; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& getFooter() const { return _footer; }
    const std::shared_ptr<AlphabetizedScrollList>& alphabetizedList() const { return _alphabetizedList; }
    const std::shared_ptr<FriendPictures>& pictures() const { return _profilePictureReference; }

    // Handlers of the footer and header buttons and the platform's back key.
    void allClicked(rt::Event& event);
    void playingClicked(rt::Event& event);
    void goBack() override;
    void shareToFacebookWall();

protected:
    explicit FriendsListScreen(const rt::Value& friendsArray);

    void buildOnce() override;
    void buildLists() override;
    void disposeLists() override;
    virtual void setupFbElement(const Obj& element, const rt::Value& friendEntry, bool doLoad = true);
    void setupLetterHeader(const Obj& element, const std::string& letter);
    void onScrollListClick(ScrollListEvent& event);
    virtual void elementClickedAction(const rt::Value& friendEntry, const std::shared_ptr<FBListItem>& fbElement);
    // The picture of a friend row, as the base and the selector both ask for it.
    void loadPicture(const std::shared_ptr<FBListItem>& element, const rt::Value& friendEntry, bool doLoad);
    void showTab(int mode);

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _footer;
    int _currentMode {ALL_FRIENDS};
    const std::vector<rt::Value>* _currentFriendsArray {&_allFriendsArray};
    std::vector<rt::Value> _playingFriendsArray;
    std::vector<rt::Value> _allFriendsArray;
    std::shared_ptr<DynamicPool<Obj>> _elementPool;
    std::shared_ptr<AlphabetizedScrollList> _alphabetizedList;
    std::shared_ptr<FriendPictures> _profilePictureReference;
};

} // namespace brimble
