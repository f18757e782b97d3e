#pragma once

#include "media/ISound.h"
#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <string>

namespace brimble {

// What every sound player shares: the load timer and the holders' count.
class BaseSound : public rt::EventDispatcher, public ISound {
public:
    void startLoading() override;
    // Hands the load time to the song player manager, for AAC players only.
    void finishLoading() override;
    bool isM4a() const override { return false; }
    rt::EventDispatcher& events() override { return *this; }

    void hold() override { ++_holders; }
    int holders() const override { return _holders; }
    const std::string& url() const override { return _url; }

protected:
    // Called by close(): true when this close ends the player (nobody else holds it).
    bool releaseHold();

    std::int32_t loadStart {0};
    std::string _url;

private:
    int _holders {0};
};

} // namespace brimble
