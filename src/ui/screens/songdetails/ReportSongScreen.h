#pragma once

#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class Song;
struct ScreenRegistry;

// The form in which a player reports a problem with a song: a reason from a drop-down, an optional
// comment and a send button; the form thanks the player once the game server took the report.
class ReportSongScreen : public Screen {
public:
    static constexpr std::string_view COMMENT_ID = "REPORT_SONG_COMMENT";
    static const std::vector<std::string_view>& TRANSLATION_KEYS_PLAYLIST();
    static const std::vector<std::string_view>& TRANSLATION_KEYS_NO_PLAYLIST();
    // The value the game server gets for a reason's translation key.
    static std::string_view reasonValue(std::string_view key);

    static std::shared_ptr<ReportSongScreen> create(
        std::shared_ptr<Song> song = nullptr, const std::string& playlist = {});
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::vector<std::string_view>& keys() const { return _keys; }
    int reason() const { return _reason; }
    bool sending() const { return _sending; }
    const std::shared_ptr<rt::MovieClip>& form() const { return _reportSong; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }

private:
    ReportSongScreen(std::shared_ptr<Song> song, const std::string& playlist);
    void onArrive() override;
    void onLeave() override;
    std::string defaultCommentsText() const;
    void onCommentFocusIn();
    void onCommentFocusOut();
    void onClickDropDown();
    void collapseDropDown();
    void onClickDropDownButton(int key);
    void onClickSend();
    void onSendComplete(const rt::Value& reply);
    void onSendFailed();
    void restoreSendButton();
    void back();
    std::shared_ptr<rt::MovieClip> dropDown() const;

    std::shared_ptr<Song> _theSong;
    std::string _thePlaylist;
    std::vector<std::string_view> _keys;
    int _reason {0};
    bool _sending {false};
    std::shared_ptr<rt::MovieClip> _reportSong;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::DisplayObject> _wheel;
    std::vector<std::pair<std::shared_ptr<rt::MovieClip>, rt::ListenerId>> _reasonButtons;
};

} // namespace brimble
