#pragma once

#include "async/IDestroyable.h"
#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"
#include "ui/interstitials/InterstitialHandBack.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class BitmapData;
class Event;
class Graphics;
class MovieClip;
class TextField;
class ClassInfo;
} // namespace rt

namespace brimble {

class Interstitial;

// The base of the screens shown between games: it paints the dimmed blue glow over the stage, adds
// the close button unless the screen defers it, offers the tracking call of the screen's action
// and ends the screen through one hand-back (InterstitialHandBack), whatever the way out.
class InterstitialScreen : public Screen, public IDestroyable {
public:
    using Factory = std::function<std::shared_ptr<rt::Sprite>(const std::shared_ptr<Interstitial>&)>;

    ~InterstitialScreen() override;

    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();
    // Declares "ui.interstitials::<name>" in the class registry with a factory that takes the table
    // entry (the one argument the screen manager passes); the entry may also come as null.
    static const rt::ClassInfo& declareScreen(
        std::string_view name, Factory factory, const rt::ClassInfo* base = nullptr);

    // Builds a screen of class T and lets its stays on the stage drive it.
    template<typename T> static std::shared_ptr<T> make(const std::shared_ptr<Interstitial>& interstitial)
    {
        std::shared_ptr<T> screen(new T(interstitial));
        screen->attach();
        return screen;
    }

    const std::shared_ptr<Interstitial>& interstitial() const { return _interstitial; }
    // The entry's id, "" without an entry.
    std::string id() const;
    bool displayCloseButton {true};
    bool handedBack() const { return _handBack.handedBack(); }

    // Discarded by the screen manager: a flow still waiting for this screen is let go.
    void destroy() override;

    // The backdrop of every screen between games, over the whole stage as it is now.
    static void paintBackdrop(rt::Graphics& graphics);
    // A picture callback: the loaded picture as a bitmap of `width` x `height` at (x, y) in the
    // container; a container that is not a movie clip gets none.
    static std::function<void(const std::shared_ptr<rt::BitmapData>&, const std::shared_ptr<rt::DisplayObject>&)>
    pictureAt(double width, double height, double x = 0, double y = 0, bool smoothing = false);
    // The close button at the top-left corner, topmost, scaled for the device.
    static std::shared_ptr<rt::DisplayObject> createCloseButton();

    // Test access to the handlers the art's buttons call.
    void clickClose() { onClose(); }

protected:
    explicit InterstitialScreen(std::shared_ptr<Interstitial> interstitial);
    // make() calls it once the screen is owned: from then on its stays drive it.
    void attach();
    void onArrive() override;
    void onLeave() override;

    virtual void onAddedToStage();
    virtual void displayTheCloseButton();
    virtual void onClose();
    void trackAction(const rt::Value& properties = rt::Value::null());
    virtual void removedFromStage();

    // The one way this screen hands back to the challenge flow.
    void closeInterstitial(bool displayDummyLoadingScreen = false);
    // The player leaves for another screen without a close announcement.
    void leaveFlow() { _handBack.release(); }

    // The layout symbol, its origin at the stage centre, scaled for the device, added on top.
    std::shared_ptr<rt::MovieClip> addCentred(std::string_view symbol);
    // Clicks on `target` run `handler` while this screen lives; a missing target is ignored.
    void onClick(const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::Event&)> handler);
    void onClick(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> handler);
    // Later arrivals set up nothing, for a screen that sets up only once.
    void stopListeningForStage();

    static void playClick();
    static void logEvent(const std::string& name, const rt::Value& properties = rt::Value::null());

private:
    std::shared_ptr<Interstitial> _interstitial;
    InterstitialHandBack _handBack;
    bool _attached {false};
    bool _listensForStage {false};
};

} // namespace brimble
