#pragma once

// Stand-in of the toast, kept to what the screen manager asks of it: a short message that slides
// in for 300 ms, holds 2000 ms and slides out for 300 ms; it does not remove itself.

#include "async/TriggerFuture.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"

#include <memory>
#include <string>

namespace brimble {

class Toast : public rt::Sprite {
public:
    static constexpr std::string_view INFO = "info";
    static constexpr std::string_view WARN = "warn";
    static constexpr double SLIDE_MS = 300;
    static constexpr double HOLD_MS = 2000;

    static std::shared_ptr<Toast> create(const std::string& message, const std::string& type = "info")
    {
        auto toast = std::shared_ptr<Toast>(new Toast(type));
        toast->_label->setText(message);
        toast->_label->setTextColor(type == WARN ? 0xE5484D : 0x4C626D);
        toast->addChild(toast->_label);
        return toast;
    }

    const std::string& type() const { return _type; }
    std::string message() const { return _label->text(); }

    std::shared_ptr<Future<rt::Value>> play()
    {
        auto done = TriggerFuture<rt::Value>::create();
        // The future holds itself until the timeout fires, as the original's tween did.
        rt::setTimeout([done] { done->complete(); }, SLIDE_MS + HOLD_MS + SLIDE_MS);
        return done;
    }

private:
    explicit Toast(std::string type)
        : _type(std::move(type))
    {
    }
    std::string _type;
    std::shared_ptr<rt::TextField> _label {rt::TextField::create()};
};

} // namespace brimble
