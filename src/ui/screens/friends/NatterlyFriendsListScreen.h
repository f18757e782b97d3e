#pragma once

#include "async/Future.h"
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
class BrimFriend;
class BrimFriendsExplanationToolTip;
class FriendPictures;
class ScrollListEvent;
template<typename T> class DynamicPool;

// The player's contacts on the companion messaging app under letter headers, with an "all" and a
// "playing" tab; a tap challenges the contact (by game id when a challenge runs, else by platform
// id). The header's info button opens the tooltip presenting the companion apps.
class NatterlyFriendsListScreen : public PickerScreen {
public:
    using Obj = std::shared_ptr<rt::DisplayObject>;

    static constexpr int ALL_MODE = 1;
    static constexpr int PLAYING_MODE = 2;

    static std::shared_ptr<NatterlyFriendsListScreen> create();
    ~NatterlyFriendsListScreen() override;
    const rt::ClassInfo& classInfo() const override;

    FuturePtr<rt::Value> processBrimContacts();
    void allClicked(rt::Event* event = nullptr);
    void playingClicked(rt::Event* event = nullptr);
    void goBack() override;
    void ntInfoButtonClicked();
    void removePopUp();
    void onClickAnywhere();

    int currentMode() const { return _currentMode; }
    // The contacts of the tab shown, and of each tab.
    std::vector<std::shared_ptr<BrimFriend>> currentList() const { return friendsAt(*_currentList); }
    std::vector<std::shared_ptr<BrimFriend>> allList() const { return friendsAt(_allList); }
    std::vector<std::shared_ptr<BrimFriend>> playingList() const { return friendsAt(_playingList); }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& footer() const { return _footer; }
    const std::shared_ptr<AlphabetizedScrollList>& alphabetizedList() const { return _alphabetizedList; }
    const std::shared_ptr<BrimFriendsExplanationToolTip>& tooltip() const { return _tooltip; }
    const std::shared_ptr<rt::Sprite>& bgshape() const { return _bgshape; }
    const Obj& ntInfoButton() const { return _ntInfoButton; }
    const std::shared_ptr<FriendPictures>& pictures() const { return _profilePictureReference; }

private:
    NatterlyFriendsListScreen();
    void buildOnce() override;
    void buildLists() override;
    void firstEntered() override;
    void disposeLists() override;
    void showTab(int mode, bool withSound);
    void setupElement(const Obj& element, const rt::Value& entry);
    void setupLetterHeader(const Obj& letterTab, const std::string& letter);
    void onScrollListClick(ScrollListEvent& event);
    void elementClickedAction(const std::shared_ptr<BrimFriend>& friendEntry, const Obj& fbElement);
    // Entries of the lists are indexes into the contacts, so the list can hold them as values.
    std::shared_ptr<BrimFriend> friendOf(const rt::Value& entry) const;
    std::vector<std::shared_ptr<BrimFriend>> friendsAt(const std::vector<rt::Value>& entries) const;

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _footer;
    int _currentMode {ALL_MODE};
    std::vector<std::shared_ptr<BrimFriend>> _contacts;
    std::vector<rt::Value> _allList;
    std::vector<rt::Value> _playingList;
    const std::vector<rt::Value>* _currentList {&_allList};
    std::shared_ptr<DynamicPool<Obj>> _elementPool;
    std::shared_ptr<DynamicPool<Obj>> _letterTabPool;
    std::shared_ptr<AlphabetizedScrollList> _alphabetizedList;
    std::shared_ptr<FriendPictures> _profilePictureReference;
    std::shared_ptr<BrimFriendsExplanationToolTip> _tooltip;
    std::shared_ptr<rt::Sprite> _bgshape;
    Obj _ntInfoButton;
};

} // namespace brimble
