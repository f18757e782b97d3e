#pragma once

#include "async/OnceSignal.h"
#include "async/Signal.h"
#include "live/display/ILiveEventScreen.h"
#include "ui/generic/Screen.h"

#include <string_view>

namespace brimble {

// The base of every live screen: a passive sprite that tells its controller when it comes on
// and leaves the stage. The first time on the stage it draws its background and initialises
// itself; then, and on every later return, onAdded is dispatched before setup. Every removal
// dispatches onRemoved, then teardown.
class LiveEventScreenBase : public Screen, public virtual ILiveEventScreen {
public:
    ~LiveEventScreenBase() override;

    bool isActive() const override;
    ISignal<>& onAdded() override { return _onAdded; }
    ISignal<>& onRemoved() override { return _onRemoved; }
    IOnceSignal<std::shared_ptr<ILiveEventScreen>>& onDestroy() override { return _onDestroy; }
    void destroy() override;

    // The screen's class, registered by name for the screen manager, based on the sprite.
    static const rt::ClassInfo& registerLiveClass(
        std::string_view qualifiedName, std::function<std::shared_ptr<rt::DisplayObject>()> factory);

protected:
    LiveEventScreenBase() = default;
    // Builds the screen's parts (build); from then on its stays on the stage drive it. The
    // factories call it once the screen is owned, since adding children needs the owner.
    void attachLifecycle();
    void onArrive() override;
    void onLeave() override;
    virtual void build() { }

    virtual void drawBG() { }
    virtual void init() { }
    virtual void setup() { }
    virtual void teardown() { }

    bool _initialized {false};
    bool _attached {false};

private:
    void added();
    void removed();

    OnceSignal<std::shared_ptr<ILiveEventScreen>> _onDestroy;
    Signal<> _onAdded;
    Signal<> _onRemoved;
    bool _destroyed {false};
};

} // namespace brimble
