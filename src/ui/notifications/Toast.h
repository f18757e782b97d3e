#pragma once

// A one-line message strip that slides up from the bottom edge, stays two seconds and slides back.
// It takes no input; the screen manager removes it once its play has finished.

#include "async/Future.h"
#include "runtime/values/Value.h"
#include "ui/generic/Part.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace brimble {

class Toast : public Part {
public:
    static constexpr std::string_view INFO = "info";
    static constexpr std::string_view WARN = "warn";
    static constexpr double SLIDE_MS = 300;
    static constexpr double HOLD_MS = 2000;

    static std::shared_ptr<Toast> create(const std::string& message, const std::string& type = "info");
    const rt::ClassInfo& classInfo() const override;

    const std::string& type() const { return _type; }
    const std::string& message() const { return _message; }
    // The strip, once the toast is on the stage.
    const std::shared_ptr<rt::MovieClip>& graphic() const { return _graphic; }

    // Slide in, pause, slide out; completes when the slide-out has finished.
    std::shared_ptr<Future<rt::Value>> play();

private:
    Toast(std::string message, std::string type);
    // The strip is built on the first arrival, unless the toast was played before.
    void onArrive() override;
    void build();

    std::string _message;
    std::string _type;
    std::shared_ptr<rt::MovieClip> _graphic;
};

} // namespace brimble
