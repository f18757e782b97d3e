#pragma once

// The share message popup for a song: its title, artist and cover above the message.

#include "ui/popups/ShareSomethingPopup.h"

namespace brimble {

class Song;

class ShareBrimbleup final : public ShareSomethingPopup {
public:
    static std::shared_ptr<ShareBrimbleup> create(const std::shared_ptr<Song>& song);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

private:
    explicit ShareBrimbleup(const std::shared_ptr<Song>& song);
    void setupImageAndText() override;

    std::shared_ptr<Song> _song;
};

} // namespace brimble
