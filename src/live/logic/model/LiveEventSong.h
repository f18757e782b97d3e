#pragma once

#include "live/logic/model/LiveEventChoice.h"
#include "runtime/values/Value.h"

#include <memory>

namespace brimble {

// The correct choice of a question, with the song behind it.
class LiveEventSong : public LiveEventChoice {
public:
    LiveEventSong(std::optional<std::string> label, std::optional<std::string> songId, rt::Value songUrls)
        : LiveEventChoice(std::move(label))
        , _songId(std::move(songId))
        , _songUrls(std::move(songUrls))
    {
    }

    bool isRight() const override { return true; }
    const std::optional<std::string>& songId() const { return _songId; }
    // Sample URLs by variant name, with the main one under "songUrl".
    const rt::Value& songUrls() const { return _songUrls; }

    // From a reply's correct answer: "label", "songId" (texts, null when missing), "songUrls".
    static std::shared_ptr<LiveEventSong> create(const rt::Value& data);

private:
    std::optional<std::string> _songId;
    rt::Value _songUrls;
};

} // namespace brimble
