#pragma once

#include "logic/vo/FacebookFriend.h"
#include "runtime/values/Value.h"
#include "ui/generic/Subscriptions.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
} // namespace rt

namespace brimble {

class ScrollController;

// The friends the home suggests challenging, sorted by the friends they share with the player: a
// heading over a strip of panels that scrolls sideways, or the button that connects the social
// network for a player who has not. The shared-friend counts come once per player, on a later turn.
class SuggestedFriends {
public:
    // `redraw` draws the home again, as an answer of counts changes the order; `relayout` lays it out
    // on the next frame, as the social network is connected.
    SuggestedFriends(std::function<void()> redraw, std::function<void()> relayout);
    SuggestedFriends(const SuggestedFriends&) = delete;
    SuggestedFriends& operator=(const SuggestedFriends&) = delete;

    // The friends the screen manager last gave, which stand for the session's while it has none.
    // False when they are the friends already held.
    bool setFriends(const std::vector<FacebookFriend>& friends);
    const std::vector<FacebookFriend>& friends() const { return _friends; }

    // The area in `list` as last built, or a new one when asked for: `listWidth` is the games'
    // column's, `scroller` the home's, which the strip shares a drag with; the strip's viewport is
    // measured in `space`.
    std::shared_ptr<rt::DisplayObject> showIn(rt::DisplayObjectContainer& list, double listWidth,
        const std::shared_ptr<ScrollController>& scroller, rt::DisplayObject& space);
    // The next showIn builds the area anew.
    void rebuild() { _rebuild = true; }
    // The area's height as built: the pictures it loads later add none.
    double builtHeight() const { return _builtHeight; }
    const std::shared_ptr<rt::DisplayObject>& area() const { return _area; }

    // The panels far off the stage sideways are hidden; their bounds are taken in `space`.
    void cull(const rt::DisplayObject* space, double stageWidth);
    // Lets go of the strip's scroller and the button's listener.
    void release();

    // Asks the social network for the counts of shared friends.
    void downloadMutualFriends();
    // Sorts `friends` by those counts, once a player, and fills the strip with the suggestions.
    void updateArea(const std::vector<FacebookFriend>& friends);
    // The friends to suggest, in order: players and others of the sorted friends taken in turn.
    std::vector<FacebookFriend> suggestions() const;
    // The friends the mutual-friend answer sorted, for the player signed in now (null before).
    static const std::vector<FacebookFriend>* sortedFriends();
    static bool hasDownloadedMutualFriends();
    static void resetForTesting();

private:
    std::shared_ptr<rt::DisplayObject> build();
    // The session's friends, else the screen manager's.
    std::vector<FacebookFriend> currentFriends() const;
    void attachScroller(const std::shared_ptr<ScrollController>& scroller, rt::DisplayObject& space);
    void onDownloadMutualFriends(const rt::Value& response);
    std::shared_ptr<rt::DisplayObject> createPanel(const FacebookFriend& friendData);
    void onClickSuggestedFriend(const FacebookFriend& friendData);
    void onFacebookConnect();

    std::function<void()> _redraw;
    std::function<void()> _relayout;
    std::vector<FacebookFriend> _friends;
    bool _rebuild {true};
    double _builtHeight {0};
    double _listWidth {0};
    std::shared_ptr<rt::DisplayObject> _area;
    std::shared_ptr<rt::DisplayObjectContainer> _container;
    std::shared_ptr<rt::DisplayObjectContainer> _scrollArea;
    std::shared_ptr<ScrollController> _scroller;
    // Declared last: the listeners and answers it watches die first.
    Subscriptions _subscriptions;
};

} // namespace brimble
