#pragma once

// Stand-in of the full-stage loading view, kept to what the screen manager asks of it: the
// translated loading text, one more dot per update.

#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"

#include <memory>
#include <string>

namespace brimble {

class LoadingScreen : public rt::Sprite {
public:
    static std::shared_ptr<LoadingScreen> create()
    {
        auto screen = std::shared_ptr<LoadingScreen>(new LoadingScreen());
        screen->graphics().beginFill(0xE8F0F4);
        screen->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
        screen->graphics().endFill();
        screen->_label->setText(TranslationManager::getText("LOADING_DATA"));
        screen->_label->setWidth(UIUtils::stageWidth);
        screen->_label->setY(UIUtils::stageHeight * 0.5);
        screen->addChild(screen->_label);
        return screen;
    }

    void updateLoading() { _label->appendText("."); }
    std::string text() const { return _label->text(); }

private:
    LoadingScreen() = default;
    std::shared_ptr<rt::TextField> _label {rt::TextField::create()};
};

} // namespace brimble
