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
class Button;
class ChatScrollList;
class ContactListElement;
class FriendPictures;
class ScrollListEvent;
class SelectionStrip;
template<typename T> class DynamicPool;

// Up to ten recipients on the companion messaging app, among the player's chats (group and
// one-to-one) and contacts, on two tabs, with a strip of the chosen ones; the next button hands
// the choice to `onSelectionDone`. The screen sends nothing and stays until its owner moves on.
class SelectMultipleChatFriendsScreen : public PickerScreen {
public:
    using Obj = std::shared_ptr<rt::DisplayObject>;
    using SelectionSignal = Signal<rt::Value>;

    static constexpr int SELECT_LIMIT = 10;
    static constexpr int CHAT_MODE = 1;
    static constexpr int CONTACT_MODE = 2;

    static std::shared_ptr<SelectMultipleChatFriendsScreen> create();
    ~SelectMultipleChatFriendsScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // Dispatched with the one array of the chosen entries ({type, id, displayName, picUrls, ...}).
    const std::shared_ptr<SelectionSignal>& onSelectionDone() const { return _onSelectionDone; }
    void chatsClicked(rt::Event* event = nullptr);
    void contactsClicked(rt::Event* event = nullptr);
    void goBack() override;
    void onNext();

    // An entry as the lists hold it.
    static rt::Value entryOf(const ContactListElement& element);

    int currentMode() const { return _currentMode; }
    const std::vector<rt::Value>& selected() const { return _selected; }
    const std::vector<rt::Value>& chatList() const { return _chatList; }
    const std::vector<rt::Value>& contactList() const { return _contactList; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& footer() const { return _footer; }
    std::shared_ptr<Button> nextButton() const;
    const std::shared_ptr<AlphabetizedScrollList>& contactScrollList() const { return _contactScrollList; }
    const std::shared_ptr<ChatScrollList>& chatScrollList() const { return _chatScrollList; }
    const std::unique_ptr<SelectionStrip>& strip() const { return _strip; }
    const std::shared_ptr<FriendPictures>& pictures() const { return _profilePictureReference; }
    const std::shared_ptr<DynamicPool<Obj>>& userChatElementPool() const { return _userChatElementPool; }
    const std::shared_ptr<DynamicPool<Obj>>& groupChatElementPool() const { return _groupChatElementPool; }
    void setupElement(const Obj& element, const rt::Value& entry);

private:
    SelectMultipleChatFriendsScreen();
    void buildOnce() override;
    void buildLists() override;
    void firstEntered() override;
    void disposeLists() override;
    void fetchNTFriends();
    void showTab(int mode);
    void setupContactElement(const Obj& element, const rt::Value& contact);
    void setupChatElement(const Obj& element, const rt::Value& contact);
    void setupLetterHeader(const Obj& letterTab, const std::string& letter);
    void loadPicture(const rt::Value& entry, const Obj& holder);
    void onScrollListClick(ScrollListEvent& event);
    void elementClickedAction(const rt::Value& entry, const Obj& element);
    void removeElementFromThumb(const rt::Value& entry);
    void refreshSelectedList();

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _footer;
    int _currentMode {CONTACT_MODE};
    std::vector<rt::Value> _chatList;
    std::vector<rt::Value> _contactList;
    const std::vector<rt::Value>* _currentList {&_contactList};
    std::shared_ptr<DynamicPool<Obj>> _contactElementPool;
    std::shared_ptr<DynamicPool<Obj>> _groupChatElementPool;
    std::shared_ptr<DynamicPool<Obj>> _userChatElementPool;
    std::shared_ptr<DynamicPool<Obj>> _letterTabPool;
    std::shared_ptr<AlphabetizedScrollList> _contactScrollList;
    std::shared_ptr<ChatScrollList> _chatScrollList;
    std::unique_ptr<SelectionStrip> _strip;
    std::shared_ptr<FriendPictures> _profilePictureReference;
    std::vector<rt::Value> _selected;
    // The one array every confirmation hands over, refilled each time.
    rt::Value _selectedVector {rt::Value::newArray()};
    std::shared_ptr<SelectionSignal> _onSelectionDone {std::make_shared<SelectionSignal>()};
};

} // namespace brimble
