#pragma once

#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "ui/screens/home/ICarouselView.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class TextField;
}

namespace brimble {

// The common life of the carousel's slides: each shows one slot symbol of the art, sets its content
// up anew every time it comes on stage, and listens for taps only while there.
class CarouselSlide : public rt::Sprite, public ICarouselView {
public:
    const std::shared_ptr<CarouselViewInfo>& info() const override { return _info; }
    // The slot symbol the slide fills.
    const std::shared_ptr<rt::MovieClip>& art() const { return _art; }
    // A named child of the slot symbol, null when the art does not place it.
    template <typename T>
    std::shared_ptr<T> part(std::string_view name) const
    {
        return std::dynamic_pointer_cast<T>(child(_art, name));
    }
    std::shared_ptr<rt::TextField> text(std::string_view name) const;

    // The member of the slide's data, undefined when it has none.
    rt::Value dataMember(std::string_view name) const;

protected:
    CarouselSlide(std::shared_ptr<CarouselViewInfo> info, std::string_view symbol);
    // Starts listening for the stage; called once the slide is held by a shared pointer.
    void attach();

    virtual void setup() { }
    virtual void teardown() { }
    virtual bool hasTapAction() const { return false; }
    virtual void onTap(rt::Event&) { }
    static void playClickSound();
    static std::shared_ptr<rt::DisplayObject> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name);

private:
    void onAddedToStage();
    void onRemovedFromStage();

    std::shared_ptr<CarouselViewInfo> _info;
    std::shared_ptr<rt::MovieClip> _art;
    rt::ListenerId _addedListener {0};
    rt::ListenerId _removedListener {0};
    rt::ListenerId _clickListener {0};
};

} // namespace brimble
