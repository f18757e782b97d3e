/*
 * Builds the report form on each arrival, lets the player pick a reason from a drop-down, and
 * sends it with the song and an optional comment to the game server. The reason is kept as an
 * index into _keys, which labels the closed list and gives the value to send. Sending locks the
 * form; the reply then either moves it to its thanks frame or, on a refusal or failure, unlocks it
 * for another try. The comment field is no member: it is found by COMMENT_ID and must be disposed
 * of by hand.
 */
#include "ui/screens/songdetails/ReportSongScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "media/Song.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/songdetails/SongPageArt.h"

#include <array>
#include <utility>

namespace brimble {

namespace {

constexpr const char* TAG = "ReportSongScreen";

// The playlist reason must stay first, because TRANSLATION_KEYS_NO_PLAYLIST drops it by position.
// The left side is the key of the shown text, the right side is what the server receives.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> REASONS {{
    {"REPORT_SONG_WRONG_PLAYLIST", "Wrong Playlist"},
    {"REPORT_SONG_PREVIEW_PROBLEM", "Preview Problem"},
    {"REPORT_SONG_WRONG_VERSION", "Karaoke/Cover"},
    {"REPORT_SONG_WRONG_ARTIST_SONG", "Wrong Artist"},
    {"REPORT_SONG_EXPLICIT_LYRICS", "Explicit Lyrics"},
    {"REPORT_SONG_OTHER", "Other"},
}};

// A reply the game server sends for a report it did not take: a JSON object with "error".
bool isRefusal(const rt::Value& reply)
{
    rt::Value decoded = reply;
    // The reply may come as text or already decoded. Text that is not JSON, such as a bare OK,
    // makes the parser throw and does not count as a refusal.
    if (reply.isString()) {
        try {
            decoded = rt::JSON::parse(reply.asString());
        } catch (const std::exception&) {
            return false;
        }
    }
    // The presence of the field decides, not its value: {"error": ""} is a refusal, an array or a
    // plain number is not.
    return decoded.isObject() && !decoded.isArray() && decoded.hasOwn("error");
}

} // namespace

const std::vector<std::string_view>& ReportSongScreen::TRANSLATION_KEYS_PLAYLIST()
{
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        for (const auto& reason : REASONS)
            all.push_back(reason.first);
        return all;
    }();
    return keys;
}

const std::vector<std::string_view>& ReportSongScreen::TRANSLATION_KEYS_NO_PLAYLIST()
{
    // Both iterators must belong to one vector, which holds because the full list is a single
    // static. Five of the six keys remain, so a reason's index here is one lower than in the full
    // list.
    static const std::vector<std::string_view> keys(
        TRANSLATION_KEYS_PLAYLIST().begin() + 1, TRANSLATION_KEYS_PLAYLIST().end());
    return keys;
}

// An unknown key gives an empty view.
std::string_view ReportSongScreen::reasonValue(std::string_view key)
{
    for (const auto& reason : REASONS)
        if (reason.first == key)
            return reason.second;
    return {};
}

std::shared_ptr<ReportSongScreen> ReportSongScreen::create(std::shared_ptr<Song> song, const std::string& playlist)
{
    // The constructor is private, so std::make_shared cannot reach it. The screen must be owned by
    // a shared_ptr, since its callbacks hold weak references to it.
    std::shared_ptr<ReportSongScreen> screen(new ReportSongScreen(std::move(song), playlist));
    return screen;
}

// An empty playlist name selects the shorter reason list. The same test later picks the
// drop-down's frame, so the number of keys and the number of buttons agree.
ReportSongScreen::ReportSongScreen(std::shared_ptr<Song> song, const std::string& playlist)
    : _theSong(std::move(song))
    , _thePlaylist(playlist)
    , _keys(playlist.empty() ? TRANSLATION_KEYS_NO_PLAYLIST() : TRANSLATION_KEYS_PLAYLIST())
{
}

const rt::ClassInfo& ReportSongScreen::classInfo() const
{
    // The class factory makes a screen without song or playlist; its report would carry an empty
    // song id.
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().ReportSongScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void ReportSongScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.ReportSongScreen.qualifiedName, nullptr, [] { return create(); });
    registry.ReportSongScreen.factory
        = [](const std::shared_ptr<Song>& song, const std::string& playlist) { return create(song, playlist); };
}

std::string ReportSongScreen::defaultCommentsText() const
{
    return TranslationManager::getText("REPORT_SONG_COMMENTS");
}

std::shared_ptr<rt::MovieClip> ReportSongScreen::dropDown() const
{
    // Looked up on each call, because onArrive replaces the whole form.
    return requirePart<rt::MovieClip>(_reportSong, "dropDown");
}

void ReportSongScreen::onArrive()
{
    std::weak_ptr<ReportSongScreen> weak = weakSelf(this);
    // Shown again from the history: one header over one form.
    if (_header)
        removeChild(_header);
    if (_reportSong)
        removeChild(_reportSong);
    // A send still unanswered from an earlier visit must not block the new form.
    _sending = false;
    _header = SongPageArt::makeHeader("REPORT_SONG");
    requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, this, &ReportSongScreen::back);
    addChild(_header);
    _subscriptions.backKey([this](rt::KeyboardEvent&) { back(); });

    _reportSong = SymbolLibrary::instance().createAs<rt::MovieClip>("ReportSongMc");
    _reportSong->setScaleX(SongPageArt::scaleRatio());
    _reportSong->setScaleY(SongPageArt::scaleRatio());
    _reportSong->setX(UIUtils::stageWidth * 0.5);
    _reportSong->setY(UIUtils::stageHeight * 0.5);
    addChild(_reportSong);

    requirePart(dropDown(), "clickArea")
        ->addEventListener(rt::MouseEvent::CLICK, this, &ReportSongScreen::onClickDropDown);

    auto comment = NativeText::replaceInstance(
        requirePart<rt::TextField>(_reportSong, "commentText.text"), std::string(COMMENT_ID),
        [weak](const std::shared_ptr<NativeText>&) {
            if (auto self = weak.lock())
                self->onCommentFocusIn();
        },
        rt::Value::null(), std::nullopt, 5, false);
    comment->onFocusOutCallback = [weak](const std::shared_ptr<NativeText>&) {
        if (auto self = weak.lock())
            self->onCommentFocusOut();
    };
    // The default text doubles as the mark for "no comment": the focus handlers and onClickSend
    // compare against it.
    comment->setText(defaultCommentsText());

    auto sendButton = requirePart<rt::MovieClip>(_reportSong, "sendButton");
    sendButton->addEventListener(rt::MouseEvent::CLICK, this, &ReportSongScreen::onClickSend);

    // The new drop-down starts closed, so the index and the label below go back to the first
    // reason together.
    _reason = 0;
    TranslationManager::setText(requirePart<rt::TextField>(dropDown(), "mainText"), _keys[0]);
    TranslationManager::setText(requirePart<rt::TextField>(_reportSong, "whyText"), "REPORT_SONG_WHY");
    TranslationManager::setText(requirePart<rt::TextField>(sendButton, "textfield"), "REPORT_SONG_SEND_REPORT");
}

void ReportSongScreen::onCommentFocusIn()
{
    if (auto comment = NativeText::getById(COMMENT_ID); comment && comment->text() == defaultCommentsText())
        comment->setText("");
}

void ReportSongScreen::onCommentFocusOut()
{
    if (auto comment = NativeText::getById(COMMENT_ID); comment && comment->text().empty()) {
        comment->setText(defaultCommentsText());
        comment->setTextColor(0x8399A4);
    }
}

void ReportSongScreen::onClickDropDown()
{
    // The reason must not change while a report is under way.
    if (_sending)
        return;
    auto list = dropDown();
    if (list->currentFrame() != 1) {
        collapseDropDown();
        return;
    }
    // The comment field is frozen and hidden while the list is open; collapseDropDown undoes both.
    if (auto comment = NativeText::getById(COMMENT_ID)) {
        comment->freeze(true);
        comment->setVisible(false);
    }
    // Frame 1 is the closed list, frame 2 the open one with a playlist, frame 3 the open one
    // without.
    list->gotoAndStop(_thePlaylist.empty() ? 3 : 2);
    std::weak_ptr<ReportSongScreen> weak = weakSelf(this);
    for (auto& [button, id] : _reasonButtons)
        button->removeEventListener(id);
    _reasonButtons.clear();
    int i = 0;
    // h counts the buttons from 1, i the keys from 0, and i steps over the chosen reason. With six
    // keys and _reason 2, buttons 1 to 5 get keys 0, 1, 3, 4 and 5.
    for (std::size_t h = 1; h < _keys.size(); ++h, ++i) {
        if (i == _reason)
            ++i;
        // The open list shows one button per other reason: five with a playlist, four without.
        auto button = requirePart<rt::MovieClip>(list, "button" + std::to_string(h));
        TranslationManager::setText(
            requirePart<rt::TextField>(button, "textfield"), _keys[static_cast<std::size_t>(i)]);
        // The click hands over the key's index, not the button's number, as the two differ by one
        // only after the skipped reason is still ahead.
        const int key = i;
        auto id = button->addEventListener(rt::MouseEvent::CLICK, weak, [weak, key] {
            if (auto self = weak.lock())
                self->onClickDropDownButton(key);
        });
        _reasonButtons.emplace_back(button, id);
    }
}

void ReportSongScreen::onClickDropDownButton(int key)
{
    _reason = key;
    collapseDropDown();
}

void ReportSongScreen::collapseDropDown()
{
    auto list = dropDown();
    // The closed frame comes first, then its label is written from _reason, which
    // onClickDropDownButton has already updated. Closing without a choice writes the old reason
    // again.
    list->gotoAndStop(1);
    _reasonButtons.clear();
    TranslationManager::setText(requirePart<rt::TextField>(list, "mainText"), _keys[static_cast<std::size_t>(_reason)]);
    if (auto comment = NativeText::getById(COMMENT_ID)) {
        comment->unfreeze();
        comment->setVisible(true);
    }
}

void ReportSongScreen::onClickSend()
{
    // With the list open, a click on send only closes it; the player has to click again to send.
    if (dropDown()->currentFrame() != 1) {
        collapseDropDown();
        return;
    }
    if (_sending)
        return;
    auto sendButton = requirePart<rt::MovieClip>(_reportSong, "sendButton");
    if (auto button = std::dynamic_pointer_cast<Button>(sendButton))
        button->setDisabled(true);
    requirePart<rt::TextField>(sendButton, "textfield")->setText("");
    // Taken off for the time of the send; restoreSendButton puts it back after a failure.
    sendButton->removeEventListener(rt::MouseEvent::CLICK, this, &ReportSongScreen::onClickSend);
    auto wheel = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
    // The wheel becomes a child of the button, so its size and place are in the button's unscaled
    // units. A button 80 high at scale 2 gives h = 40, hence a wheel of 20 by 20 centred on y =
    // 20.
    const double h = sendButton->height() / sendButton->scaleY();
    const double w = sendButton->width() / sendButton->scaleX();
    wheel->setWidth(h / 2);
    wheel->setHeight(h / 2);
    wheel->setX(w * 0.5);
    wheel->setY(h * 0.5);
    sendButton->addChild(wheel);
    _wheel = wheel;

    IGame* game = IGame::instance();
    rt::Value fields = rt::Value::object({{"userId", rt::Value(game ? game->getUserId() : std::string())},
        {"song", rt::Value(_theSong ? _theSong->getBackEndLikeId() : std::string())},
        {"reason", rt::Value(std::string(reasonValue(_keys[static_cast<std::size_t>(_reason)])))},
        {"comments", rt::Value("")}});
    // An untouched comment still holds the default text and goes out as an empty string.
    auto comment = NativeText::getById(COMMENT_ID);
    if (comment && comment->text() != defaultCommentsText())
        fields.set("comments", comment->text());
    if (!_thePlaylist.empty())
        fields.set("playlist", _thePlaylist);
    if (comment)
        comment->freeze(true);
    // Set before the call and before the early failure below, because onSendFailed clears it; set
    // afterwards, it would stay on and block the form.
    _sending = true;

    std::weak_ptr<ReportSongScreen> weak = weakSelf(this);
    auto calls = game ? game->serverCallManager() : nullptr;
    if (!calls) {
        onSendFailed();
        return;
    }
    // The callbacks hold weak references, so a reply that arrives after the screen is gone is
    // dropped.
    calls->reportSong(
        fields,
        [weak](const rt::Value& reply) {
            if (auto self = weak.lock())
                self->onSendComplete(reply);
        },
        [weak](const rt::Value&) {
            if (auto self = weak.lock())
                self->onSendFailed();
        });
}

void ReportSongScreen::onSendComplete(const rt::Value& reply)
{
    // A report the game server refused was not sent: the player may send it again.
    if (isRefusal(reply)) {
        Logger::warn(TAG, "the report was refused: " + reply.toString());
        onSendFailed();
        return;
    }
    // The thanks texts are looked up only after the move to their frame. _sending stays set after
    // a success, until onArrive builds a new form.
    _reportSong->gotoAndStop(2);
    NativeText::dispose(COMMENT_ID);
    TranslationManager::setText(requirePart<rt::TextField>(_reportSong, "thanksText"), "REPORT_SONG_REPORT_SENT");
    TranslationManager::setText(
        requirePart<rt::TextField>(_reportSong, "submittedText"), "REPORT_SONG_REPORT_SENT_TEXT");
}

// Back to editing with the reason and the comment as they were.
void ReportSongScreen::onSendFailed()
{
    _sending = false;
    if (auto comment = NativeText::getById(COMMENT_ID))
        comment->unfreeze();
    restoreSendButton();
}

void ReportSongScreen::restoreSendButton()
{
    auto sendButton = requirePart<rt::MovieClip>(_reportSong, "sendButton");
    // onArrive can replace the form while a wheel is still turning, so the wheel is removed only
    // if it sits on the present button.
    if (_wheel && _wheel->parent() == sendButton)
        sendButton->removeChild(_wheel);
    _wheel = nullptr;
    if (auto button = std::dynamic_pointer_cast<Button>(sendButton))
        button->setDisabled(false);
    TranslationManager::setText(requirePart<rt::TextField>(sendButton, "textfield"), "REPORT_SONG_SEND_REPORT");
    sendButton->addEventListener(rt::MouseEvent::CLICK, this, &ReportSongScreen::onClickSend);
}

void ReportSongScreen::back()
{
    // Serves both the header's button and the back key.
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void ReportSongScreen::onLeave()
{
    // The typed comment is not kept: coming back through the history starts with the default text.
    NativeText::dispose(COMMENT_ID);
}

} // namespace brimble
