#pragma once

// Asks for the message that goes with something shared into the messaging app: a native text
// field with a character counter, send and quit. It answers through a future: the text on send, a
// failure on quit, and a failure too when it is taken away unanswered, so that no caller waits
// forever.

#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace brimble {

class NativeText;

class ShareSomethingPopup : public Screen {
public:
    static constexpr int MAX_MESSAGE_LENGTH = 100;
    static constexpr std::string_view SHARE_SONG_MESSAGE_TEXTFIELD = "ShareBrimbleup.SHARE_SONG_MESSAGE_TEXTFIELD";
    static constexpr std::string_view CLOSED_REASON = "user closed ShareBrimbleup";

    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<TriggerFuture<rt::Value>> onComplete {TriggerFuture<rt::Value>::create()};

    const std::shared_ptr<NativeText>& field() const { return messageField; }
    const std::shared_ptr<rt::MovieClip>& panel() const { return graphic; }

protected:
    ShareSomethingPopup() = default;
    // Builds the panel; the subclass's setupImageAndText runs last.
    void initialize();
    virtual void setupImageAndText() = 0;
    void quit();
    void next();
    void refreshTextLength();

    std::shared_ptr<NativeText> messageField;
    std::shared_ptr<rt::MovieClip> graphic;

private:
    void onLeave() override;
    bool _answered {false};
};

} // namespace brimble
