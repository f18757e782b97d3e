#pragma once

#include "runtime/values/Value.h"
#include "ui/screens/shop/BasePlaylistListScreen.h"

#include <string>

namespace brimble {

struct ScreenRegistry;

// The see-all page of a shop home section: its records as playlists under the section's title.
class PlaylistListScreen : public BasePlaylistListScreen {
public:
    static std::shared_ptr<PlaylistListScreen> create(const rt::Value& data, const std::string& name);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

protected:
    void createScreen() override;

private:
    PlaylistListScreen() = default;

    std::string _nameString;
    PlaylistList _records;
};

} // namespace brimble
