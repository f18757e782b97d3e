#pragma once

#include "runtime/display/MovieClip.h"
#include "ui/generic/Screen.h"
#include "ui/screens/home/ICarouselView.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class TextField;
}

namespace brimble {

// The common life of the carousel's slides: each shows one slot symbol of the art, sets its content
// up anew on every stay on the stage, and listens for taps only while there.
class CarouselSlide : public Screen, public ICarouselView {
public:
    const std::shared_ptr<CarouselViewInfo>& info() const override { return _info; }
    // The slot symbol the slide fills.
    const std::shared_ptr<rt::MovieClip>& art() const { return _art; }
    // The member of the slide's data, undefined when it has none.
    rt::Value dataMember(std::string_view name) const;

protected:
    CarouselSlide(std::shared_ptr<CarouselViewInfo> info, std::string_view symbol);
    // Puts the slot symbol in; called once the slide is held by a shared pointer.
    void attach();

    // Once per stay; what it registers with others goes in _subscriptions, released as the stay ends.
    virtual void setup() { }
    virtual bool hasTapAction() const { return false; }
    virtual void onTap(rt::Event&) { }
    static void playClickSound();

private:
    void onArrive() override;

    std::shared_ptr<CarouselViewInfo> _info;
    std::shared_ptr<rt::MovieClip> _art;
};

} // namespace brimble
