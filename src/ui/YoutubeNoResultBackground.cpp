/*
 * Fills the stage with a message and one OK button when a song cannot be found or loaded. Creation
 * only stores the song name, callback and type; the first onArrive calls build, which makes the
 * symbol and picks the message by type.
 */
#include "ui/YoutubeNoResultBackground.h"

#include "art/SymbolLibrary.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"
#include "ui/YoutubeLoadingBackground.h"
#include "ui/generic/Screen.h"

namespace brimble {

std::shared_ptr<YoutubeNoResultBackground> YoutubeNoResultBackground::create(
    const std::string& songName, Callback callback, const std::string& type)
{
    return std::shared_ptr<YoutubeNoResultBackground>(
        new YoutubeNoResultBackground(songName, std::move(callback), type));
}

const rt::ClassInfo& YoutubeNoResultBackground::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui::YoutubeNoResultBackground");
    return info;
}

YoutubeNoResultBackground::YoutubeNoResultBackground(std::string name, Callback cb, std::string kind)
    : songName(std::move(name))
    , callback(std::move(cb))
    , type(std::move(kind))
{
}

void YoutubeNoResultBackground::onArrive()
{
    // The content pointer doubles as the built flag: without the check a second arrival would add
    // another backdrop and another click listener.
    if (!content)
        build();
}

void YoutubeNoResultBackground::build()
{
    double s = UIUtils::scaleRatio;
    addChild(YoutubeLoadingBackground::fullStageBackdrop());
    content = SymbolLibrary::instance().createAs<rt::MovieClip>("YouTubeNoResult");
    content->setScaleX(s);
    content->setScaleY(s);
    content->setX(UIUtils::stageWidth * 0.5);
    content->setY(UIUtils::stageHeight * 0.5);
    addChild(content);
    auto okButton = Screen::requirePart(content, "okButton");
    // Without a callback no listener is added, since calling an empty std::function throws.
    if (callback) {
        std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
        okButton->addEventListener(rt::MouseEvent::CLICK, self, [this](rt::Event&) { callback(); });
    }
    TranslationManager::setText(Screen::requirePart<rt::TextField>(okButton, "textfield"), "OK_BTN");
    TranslationManager::setText(Screen::requirePart<rt::TextField>(content, "sorry"), "YOUTUBE_NOT_FOUND_LABEL_2");
    if (type == SPOTIFY_TYPE) {
        // The frame changes before "message" is looked up, so the part is taken from the frame on
        // show.
        content->gotoAndStop("spotify");
        TranslationManager::setText(Screen::requirePart<rt::TextField>(content, "message"), "NO_SONG_SPOTIFY_LABEL");
    } else if (type == YOUTUBE_CONNECTION_ERROR_TYPE) {
        TranslationManager::setText(
            Screen::requirePart<rt::TextField>(content, "message"), "YOUTUBE_TIMEOUT_CANT_LOAD_LABEL");
    } else {
        // Every type other than the two above ends here, the default one included.
        auto message = Screen::requirePart<rt::TextField>(content, "message");
        std::string text = TranslationManager::getText("YOUTUBE_NOT_FOUND_LABEL");
        auto at = text.find("{songName}");
        // 10 is the length of "{songName}". Only the first placeholder is replaced, so "No
        // {songName} here" with "Hello" reads "No Hello here"; a translation without it is shown
        // unchanged.
        if (at != std::string::npos)
            text.replace(at, 10, songName);
        FontManager::setFormatedText(message, text);
    }
}

} // namespace brimble
