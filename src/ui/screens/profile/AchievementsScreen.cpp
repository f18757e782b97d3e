#include "ui/screens/profile/AchievementsScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "platform/GameCenterManager.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/ImageBundler.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

void write(const std::shared_ptr<rt::TextField>& field, const std::string& text)
{
    if (field)
        FontManager::setFormatedText(field, text);
}

} // namespace

std::shared_ptr<AchievementsScreen> AchievementsScreen::create(bool isOwnProfile)
{
    return std::shared_ptr<AchievementsScreen>(new AchievementsScreen(isOwnProfile));
}

const rt::ClassInfo& AchievementsScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().AchievementsScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void AchievementsScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.AchievementsScreen.qualifiedName, nullptr, [] { return create(); });
    registry.AchievementsScreen.factory = [](bool isOwnProfile) { return create(isOwnProfile); };
    registry.AchievementsScreen.setAchievementsList
        = [](rt::DisplayObject& screen, const std::vector<Achievement>& achievements) {
              if (auto* self = dynamic_cast<AchievementsScreen*>(&screen))
                  self->setAchievementsList(achievements);
          };
}

void AchievementsScreen::onArrive()
{
    if (GameCenterManager* gameCenter = GameCenterManager::instance())
        gameCenter->onEnterAchievementScreen();
    std::weak_ptr<AchievementsScreen> weak = weakSelf(this);
    const double width = UIUtils::stageWidth;
    const double height = UIUtils::stageHeight;
    if (_isAlreadyDrawn) {
        _scroll = ScrollController::create();
        _scroll->horizontalScrollingEnabled = false;
        rt::Rectangle viewport(0, _header->height(), width, height - _header->height());
        if (auto stage = this->stage())
            _scroll->addScrollControll(_scrollableContent, stage, viewport);
    } else {
        auto background = rt::Shape::create();
        rt::Matrix box;
        box.createGradientBox(width, height);
        background->graphics().beginGradientFill("radial", {0xE9F1F5, 0xDBE8EE}, {1, 1}, {0, 255}, box, "pad");
        background->graphics().drawRect(0, 0, width, height);
        background->graphics().endFill();
        background->setCacheAsBitmap(true);
        addChild(background);

        _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
        auto back = requirePart(_header, "backButton");
        GameCenterManager* gameCenter = GameCenterManager::instance();
        if (gameCenter && gameCenter->activated && _isOwnProfile) {
            _gameCenterButton = SymbolLibrary::instance().createAs<rt::InteractiveObject>("GameCenterButton");
            _gameCenterButton->setX(_header->width() - _gameCenterButton->width() - back->x() + 5);
            _gameCenterButton->setY(5);
            _header->addChild(_gameCenterButton);
            _gameCenterButton->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
                if (auto self = weak.lock())
                    self->onGameCenterButtonClick();
            });
        }
        _scale = width / UIUtils::DEFAULT_WIDTH;
        _header->setScaleX(_scale);
        _header->setScaleY(_scale);
        TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "ACHIEVEMENTS_TITLE");
        _header->setCacheAsBitmap(true);
        addChild(_header);

        _scrollableContent = rt::Sprite::create();
        _scrollableContent->setScaleX(_scale);
        _scrollableContent->setScaleY(_scale);
        _scrollableContent->setY(_header->height());
        back->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onBackButtonClick();
        });
        addChild(_scrollableContent);

        // The list may have come before the screen was shown: then there is no overlay to put up.
        if (!_genreContainer) {
            _loadingBackground = rt::Shape::create();
            _loadingBackground->graphics().beginFill(0x000000, 0.4);
            _loadingBackground->graphics().drawRect(0, 0, width, height);
            _loadingBackground->graphics().endFill();
            addChild(_loadingBackground);
            _loadingWheel = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
            _loadingWheel->setX(width / 2);
            _loadingWheel->setY(height / 2);
            const double ratio = std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
            _loadingWheel->setScaleX(ratio);
            _loadingWheel->setScaleY(ratio);
            addChild(_loadingWheel);
        } else {
            displayAchievementsList();
        }
        addChild(_header);
        _isAlreadyDrawn = true;
    }
    _subscriptions.backKey([this](rt::KeyboardEvent&) { onBackButtonClick(); });
}

void AchievementsScreen::removeLoading()
{
    if (_loadingWheel) {
        UIUtils::removeFromParent(_loadingWheel);
        _loadingWheel = nullptr;
    }
    if (_loadingBackground) {
        UIUtils::removeFromParent(_loadingBackground);
        _loadingBackground = nullptr;
    }
}

void AchievementsScreen::setAchievementsList(const std::vector<Achievement>& achievements)
{
    _achievements = achievements;
    if (GameCenterManager* gameCenter = GameCenterManager::instance()) {
        // Game Center knows the signed-in player only: a friend's list is not theirs to report.
        if (_isOwnProfile)
            gameCenter->updateAchievements(Achievement::listToValue(_achievements));
    }
    removeLoading();
    displayAchievementsList();
}

void AchievementsScreen::displayAchievementsList()
{
    if (!_scrollableContent) {
        // Not shown yet: the panel is built when the screen reaches the stage.
        _genreContainer = rt::Sprite::create();
        return;
    }
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
    if (_genreContainer && _genreContainer->parent().get() == _scrollableContent.get()) {
        _scrollableContent->removeChild(_genreContainer);
        _genreContainer->removeChildren();
    }
    _genreContainer = createGenreList();
    _genreContainer->setY(30);
    _scrollableContent->addChild(_genreContainer);
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    const double headerHeight = _header ? _header->height() : 0;
    rt::Rectangle viewport(0, headerHeight, UIUtils::stageWidth, UIUtils::stageHeight - headerHeight);
    _scroll->addScrollControll(
        _scrollableContent, std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), viewport);
    if (auto bounds = _scroll->contentBounds()) {
        rt::Rectangle content = *bounds;
        content.height += 50;
        _scroll->setContentRect(content, false);
    }
}

std::shared_ptr<rt::Sprite> AchievementsScreen::createGenreList()
{
    auto container = rt::Sprite::create();
    auto panel = rt::Shape::create();
    container->addChild(panel);
    double y = 25;
    const auto& items = _achievements;
    std::size_t counter = 1;
    for (const auto& achievement : items) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("AchievementsSlot");
        if (counter < items.size()) {
            const double rowHeight = row->height();
            for (auto [color, offset] : {std::pair<std::uint32_t, double> {0x99B1BD, 15}, {0xFFFFFF, 17}}) {
                auto line = rt::Shape::create();
                line->graphics().lineStyle(2, color, 1, false, "normal", "none", "miter", 3);
                line->graphics().moveTo(0, 0);
                line->graphics().lineTo(609, 0);
                line->setX(1);
                line->setY(rowHeight + offset);
                row->addChild(line);
            }
        }
        configureAchievementSlot(row, achievement);
        row->setY(y);
        container->addChild(row);
        ++counter;
        y += row->height() + 15;
    }
    panel->graphics().lineStyle(2, 0x99B1BD);
    panel->graphics().beginFill(0xEFF5F8);
    panel->graphics().drawRoundRect(0, 0, 610, y + 5, 20, 20);
    panel->graphics().endFill();
    container->setX((UIUtils::DEFAULT_WIDTH - container->width()) / 2);
    ScreenArt::setListShadow(container);
    return container;
}

void AchievementsScreen::configureAchievementSlot(const std::shared_ptr<rt::MovieClip>& row, const Achievement& a)
{
    if (!row)
        return;
    row->setMouseEnabled(false);
    row->setMouseChildren(false);
    auto title = requirePart<rt::TextField>(row, "title");
    auto description = requirePart<rt::TextField>(row, "description");
    auto progress = requirePart<rt::TextField>(row, "progress");
    auto icon = requirePart<rt::MovieClip>(row, "image");

    write(title, TranslationManager::getText(a.name) + ": " + UIUtils::intToRoman(rt::toInt32(a.level)).toString());
    write(description, rt::replaceFirst(TranslationManager::getText(a.description), "{value}", a.value));

    if (a.completed) {
        // Ranks outside 1..4 clamp to the nearest medal.
        const int rank = std::clamp(rt::toInt32(a.rank), 1, 4);
        icon->gotoAndStop(5 - rank);
        write(progress, "");
        auto holder = requirePart<rt::DisplayObjectContainer>(icon, "imageContainer");
        if (a.image) {
            if (auto picture = ImageBundler::create(*a.image)) {
                picture->setSmoothing(true);
                picture->setWidth(80);
                picture->setHeight(80);
                holder->addChild(picture);
            }
        }
    } else if (a.started) {
        const std::string current = rt::numberToString(a.progress);
        if (a.maxType) {
            // A goal of 0 (or none) reads as no progress rather than a division by zero.
            int percent = a.goal > 0 ? rt::toInt32(a.progress * 100 / a.goal) : 0;
            percent = std::clamp(percent, 0, 100);
            auto gauge = requirePart<rt::MovieClip>(icon, "progress");
            write(requirePart<rt::TextField>(gauge, "percent"), std::to_string(percent) + "%");
            gauge->gotoAndStop(percent + 2);
            write(progress, current + "/" + rt::numberToString(a.goal));
        } else {
            write(progress, rt::replaceFirst(TranslationManager::getText("BEST_LABEL"), "{value}", current));
        }
    } else {
        write(progress, "");
    }
}

void AchievementsScreen::onGameCenterButtonClick()
{
    if (GameCenterManager* gameCenter = GameCenterManager::instance())
        gameCenter->showAchievements();
}

void AchievementsScreen::onBackButtonClick()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance()) {
        if (auto screens = game->screenManager())
            screens->showPreviousScreen();
    }
}

void AchievementsScreen::onLeave()
{
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
    if (IGame* game = IGame::instance())
        game->logEndTimedEvent("Open Achievements");
}

} // namespace brimble
