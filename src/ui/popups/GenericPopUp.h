#pragma once

#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

template<typename T> class TriggerFuture;
class PopUpContent;
struct ScreenRegistry;
class Tween;

// The shop sheet: slides up from the bottom edge over the current screen once its page reports its
// content ready, can push one more page from the right and go back to the first, and slides down
// to close. Its future completes with null when it ends: at the end of its closing slide, or, when
// the screen manager takes it away without that slide (another popup replacing it), at once.
class GenericPopUp : public Screen {
public:
    static constexpr std::string_view STATE_IDLE = "Idle";
    static constexpr std::string_view STATE_SLIDING_UP = "SlidingUp";
    static constexpr std::string_view STATE_PUSHING_CONTENT = "PushingContent";
    static constexpr std::string_view STATE_POPPING_CONTENT = "PoppingContent";
    static constexpr double SLIDE_UP_TIME = 500;
    static constexpr double TRANSITION_TIME = 500;
    static constexpr double TOP_BAR_HEIGHT = 91;

    using FuturePtr = std::shared_ptr<TriggerFuture<rt::Value>>;
    // Builds a page of one class for a sheet, with its argument (null when none is given).
    using PageFactory
        = std::function<std::shared_ptr<PopUpContent>(const std::shared_ptr<GenericPopUp>&, const rt::Value&)>;

    // The sheet hosting a root page of the named page class.
    static std::shared_ptr<GenericPopUp> create(
        const std::string& contentPopUp, const rt::Value& purchase = rt::Value::null(), FuturePtr future = nullptr);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);
    static void registerPage(const std::string& qualifiedName, PageFactory factory);

    void onContentRefreshed();
    void openPopUp(const std::string& target, const rt::Value& argument = rt::Value::null());
    void onBackButton();
    void quit();
    std::shared_ptr<Tween> playQuitAnimation();
    void destroy();

    std::shared_ptr<rt::TextField> title() const;
    const std::shared_ptr<PopUpContent>& contentPopUp() const { return _contentPopUp; }
    const std::shared_ptr<PopUpContent>& previousContentPopUp() const { return _previousContentPopUp; }
    double topBarHeight() const { return _topBarHeight; }
    const std::shared_ptr<rt::MovieClip>& popup() const { return _popup; }
    const std::string& state() const { return _state; }
    const std::shared_ptr<Tween>& tween() const { return _tween; }

private:
    GenericPopUp(const rt::Value& purchase, FuturePtr future);
    std::shared_ptr<PopUpContent> makePage(const std::string& className, const rt::Value& argument);
    void onArrive() override;
    void onLeave() override;
    void build();
    void endOfAnimation();
    void listenToClose();
    void listenToBack();
    void completeFuture();

    FuturePtr _future;
    std::shared_ptr<rt::MovieClip> _popup;
    rt::Value _purchase;
    std::shared_ptr<PopUpContent> _contentPopUp;
    std::shared_ptr<PopUpContent> _previousContentPopUp;
    double _previousPopUpY {0};
    double _topBarHeight {std::numeric_limits<double>::quiet_NaN()};
    std::shared_ptr<Tween> _tween;
    double _border {std::numeric_limits<double>::quiet_NaN()};
    std::string _state {STATE_IDLE};
    rt::ListenerId _closeListener {};
    rt::ListenerId _backListener {};
    // The button each listener is on: the frames "firstPopUp" and "childPopUp" each place their
    // own button, made anew each time the frame is entered, so a button met again is wired again.
    std::weak_ptr<rt::DisplayObject> _closeWired;
    std::weak_ptr<rt::DisplayObject> _backWired;
    bool _ended {false};
    // Bumped when the sheet ends, so that a tween still running touches nothing any more.
    int _generation {0};
};

} // namespace brimble
