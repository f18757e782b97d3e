#pragma once

// Stand-in of the achievement notification, kept to what the screen manager asks of it: once on
// the stage it shows for its animation's length and then removes itself from its parent.

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"

#include <memory>
#include <string>

namespace brimble {

class AchievementNotification : public rt::Sprite {
public:
    static constexpr double ANIMATION_MS = 3000;

    static std::shared_ptr<AchievementNotification> create(const std::string& title, const std::string& imageUrl)
    {
        auto notification = std::shared_ptr<AchievementNotification>(new AchievementNotification(title, imageUrl));
        notification->_label->setText(title);
        notification->addChild(notification->_label);
        std::weak_ptr<AchievementNotification> weak = notification;
        notification->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak] {
            rt::setTimeout(
                [weak] {
                    if (auto self = weak.lock())
                        if (auto parent = self->parent())
                            parent->removeChild(self);
                },
                ANIMATION_MS);
        });
        return notification;
    }

    const std::string& title() const { return _title; }
    const std::string& imageUrl() const { return _imageUrl; }

private:
    AchievementNotification(std::string title, std::string imageUrl)
        : _title(std::move(title))
        , _imageUrl(std::move(imageUrl))
    {
    }
    std::string _title;
    std::string _imageUrl;
    std::shared_ptr<rt::TextField> _label {rt::TextField::create()};
};

} // namespace brimble
