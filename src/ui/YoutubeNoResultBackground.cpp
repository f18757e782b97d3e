#include "ui/YoutubeNoResultBackground.h"

#include "art/SymbolLibrary.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/YoutubeLoadingBackground.h"

namespace brimble {

namespace {

std::shared_ptr<rt::TextField> textOf(const std::shared_ptr<rt::DisplayObject>& parent, std::string_view name)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(parent);
    return container ? std::dynamic_pointer_cast<rt::TextField>(container->getChildByName(name)) : nullptr;
}

} // namespace

std::shared_ptr<YoutubeNoResultBackground> YoutubeNoResultBackground::create(
    const std::string& songName, Callback callback, const std::string& type)
{
    return std::shared_ptr<YoutubeNoResultBackground>(new YoutubeNoResultBackground(songName, std::move(callback), type));
}

const rt::ClassInfo& YoutubeNoResultBackground::classInfo() const
{
    static const rt::ClassInfo& info
        = rt::ClassInfo::declare("ui::YoutubeNoResultBackground", false, &rt::displayClassInfo("flash.display::Sprite"));
    return info;
}

YoutubeNoResultBackground::YoutubeNoResultBackground(std::string name, Callback cb, std::string kind)
    : songName(std::move(name))
    , callback(std::move(cb))
    , type(std::move(kind))
{
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) {
        if (!content)
            addedToStage();
    });
}

void YoutubeNoResultBackground::addedToStage()
{
    double s = UIUtils::scaleRatio;
    addChild(YoutubeLoadingBackground::fullStageBackdrop());
    content = SymbolLibrary::instance().createAs<rt::MovieClip>("YouTubeNoResult");
    content->setScaleX(s);
    content->setScaleY(s);
    content->setX(UIUtils::stageWidth * 0.5);
    content->setY(UIUtils::stageHeight * 0.5);
    addChild(content);
    auto okButton = content->getChildByName("okButton");
    if (callback && okButton) {
        std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
        okButton->addEventListener(rt::MouseEvent::CLICK, self, [this](rt::Event&) { callback(); });
    }
    if (auto label = textOf(okButton, "textfield"))
        TranslationManager::setText(label, "OK_BTN");
    if (auto sorry = textOf(content, "sorry"))
        TranslationManager::setText(sorry, "YOUTUBE_NOT_FOUND_LABEL_2");
    auto message = textOf(content, "message");
    if (type == SPOTIFY_TYPE) {
        content->gotoAndStop("spotify");
        message = textOf(content, "message");
        if (message)
            TranslationManager::setText(message, "NO_SONG_SPOTIFY_LABEL");
    } else if (type == YOUTUBE_CONNECTION_ERROR_TYPE) {
        if (message)
            TranslationManager::setText(message, "YOUTUBE_TIMEOUT_CANT_LOAD_LABEL");
    } else if (message) {
        std::string text = TranslationManager::getText("YOUTUBE_NOT_FOUND_LABEL");
        auto at = text.find("{songName}");
        if (at != std::string::npos)
            text.replace(at, 10, songName);
        FontManager::setFormatedText(message, text);
    }
}

} // namespace brimble
