#pragma once

#include "ui/screens/friends/FriendsListScreen.h"

#include <functional>

namespace brimble {

// The friends list as a picker of one friend for a social feature (a post on that friend's wall):
// no share button, every row selectable whatever its challenge, and a tap hands the friend to the
// selection callback instead of starting a game.
class SocialFeaturesFriendSelectorScreen : public FriendsListScreen {
public:
    static constexpr const char* TAG = "[SocialFeaturesFriendSelectorScreen] - ";

    static std::shared_ptr<SocialFeaturesFriendSelectorScreen> create(
        const rt::Value& friendsArray = rt::Value::null());
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& staticClassInfo();

    void setSelectionCallback(std::function<void(const rt::Value&)> value) { _selectionCallback = std::move(value); }
    void setCloseCallback(std::function<void()> value) { _closeCallback = std::move(value); }
    void goBack() override;

protected:
    using FriendsListScreen::FriendsListScreen;
    void buildOnce() override;
    void setupFbElement(const Obj& element, const rt::Value& friendEntry, bool doLoad = true) override;
    void elementClickedAction(const rt::Value& friendEntry, const std::shared_ptr<FBListItem>& fbElement) override;

private:
    std::function<void(const rt::Value&)> _selectionCallback;
    std::function<void()> _closeCallback;
};

} // namespace brimble
