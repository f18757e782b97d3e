#pragma once

#include "art/Symbol.h"

#include "runtime/values/Value.h"

#include <memory>

namespace brimble {

// A play/pause button of a song clip ("playButton", "pauseButton"); the screens drive it.
class BasePlayMusicButton : public SymbolClip {
public:
    static std::shared_ptr<BasePlayMusicButton> create()
    {
        return std::shared_ptr<BasePlayMusicButton>(new BasePlayMusicButton());
    }
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<rt::MovieClip> musicPlayingProgress;
    rt::Value song;

protected:
    BasePlayMusicButton();
};

} // namespace brimble
