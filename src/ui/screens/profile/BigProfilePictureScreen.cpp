#include "ui/screens/profile/BigProfilePictureScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/ReportButton.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ProfileController.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"

#include "brimsdk/core/BrimMe.h"

#include <cmath>

namespace brimble {

std::shared_ptr<BigProfilePictureScreen> BigProfilePictureScreen::create(
    const std::string& fbId, const std::string& brimId)
{
    return std::shared_ptr<BigProfilePictureScreen>(new BigProfilePictureScreen(fbId, brimId));
}

const rt::ClassInfo& BigProfilePictureScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().BigProfilePictureScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void BigProfilePictureScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.BigProfilePictureScreen.qualifiedName, nullptr, [] { return create(); });
    registry.BigProfilePictureScreen.factory
        = [](const std::string& fbId, const std::string& brimId) { return create(fbId, brimId); };
}

void BigProfilePictureScreen::onArrive()
{
    if (_isAlreadyDrawn)
        return;
    _isAlreadyDrawn = true;
    const double ratio = std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
    std::weak_ptr<BigProfilePictureScreen> weak = weakSelf(this);

    auto background = rt::Shape::create();
    background->graphics().beginFill(0x000000, 1);
    background->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    background->graphics().endFill();
    addChild(background);

    _closeButton = SymbolLibrary::instance().createAs<rt::MovieClip>("CloseButtonInterstitial");
    _closeButton->setX(5);
    _closeButton->setY(5);
    _closeButton->setScaleX(ratio);
    _closeButton->setScaleY(ratio);
    _closeButton->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->back();
    });
    addChild(_closeButton);

    _picture = rt::Sprite::create();
    _picture->setX(UIUtils::stageWidth / 2);
    _picture->setY(UIUtils::stageHeight / 2);
    _picture->setScaleX(ratio);
    _picture->setScaleY(ratio);
    addChild(_picture);
    PictureManager::loadOtherUserPicture(
        _facebookId, _brimId,
        [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onPictureLoaded(data, container);
        },
        _picture, true);

    IGame* game = IGame::instance();
    std::string ownFacebookId = game ? game->getUserFacebookId().value_or("") : "";
    auto me = ScreenArt::platformUser();
    bool isOwnPicture = _facebookId == ownFacebookId && me && _brimId == me->id();
    if (isOwnPicture)
        return;
    _reportButton = SymbolLibrary::instance().createAs<ReportButton>("ReportUserButton");
    _reportButton->setScaleX(ratio);
    _reportButton->setScaleY(ratio);
    _reportButton->setX((UIUtils::stageWidth - _reportButton->width()) / 2);
    _reportButton->setY(UIUtils::stageHeight - _reportButton->height() - 20);
    if (_reportButton->textfield)
        TranslationManager::setText(_reportButton->textfield, "DELETE_USER_REPORT", rt::Value::null(), true, false);
    if (_reportButton->checkMark)
        _reportButton->checkMark->setVisible(false);
    _reportButton->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->reportUser();
    });
    _reportButton->addEventListener("FEEDBACK", weak, [weak] {
        if (auto self = weak.lock())
            self->onFeedbackFrame();
    });
    addChild(_reportButton);
}

void BigProfilePictureScreen::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto holder = std::dynamic_pointer_cast<rt::Sprite>(container);
    if (!holder || !data)
        return;
    auto bitmap = rt::Bitmap::create(data, "auto", false);
    holder->addChild(bitmap);
    bitmap->setX(-bitmap->width() / 2);
    bitmap->setY(-bitmap->height() / 2);
}

void BigProfilePictureScreen::back()
{
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

// The button says the player was reported only once the server took the report.
void BigProfilePictureScreen::reportUser()
{
    ScreenArt::playClick();
    ProfileController* profiles = ProfileController::instance();
    if (!profiles) {
        onReportFailed();
        return;
    }
    std::optional<std::string> facebookId;
    if (!_facebookId.empty())
        facebookId = _facebookId;
    std::weak_ptr<BigProfilePictureScreen> weak = weakSelf(this);
    profiles->reportProfile(facebookId)
        ->onSuccess([weak] {
            if (auto self = weak.lock())
                self->onReported();
        })
        ->onError([weak](const Failure& failure) {
            Logger::warn("BigProfilePictureScreen: the report failed: " + failure.toString());
            if (auto self = weak.lock())
                self->onReportFailed();
        });
}

// The greyed, inert look while the report is on its way.
void BigProfilePictureScreen::onFeedbackFrame()
{
    if (_reportButton)
        _reportButton->setMouseEnabled(false);
}

void BigProfilePictureScreen::onReported()
{
    if (!_reportButton)
        return;
    auto label = _reportButton->textfield;
    if (label)
        TranslationManager::setText(label, "USER_REPORTED_LABEL", rt::Value::null(), true, false);
    if (auto mark = _reportButton->checkMark) {
        mark->setVisible(true);
        if (label)
            mark->setX(label->x() + (label->width() - label->textWidth()) / 2 - 8 - mark->width());
    }
}

void BigProfilePictureScreen::onReportFailed()
{
    if (!_reportButton)
        return;
    _reportButton->reset();
    if (_reportButton->textfield)
        TranslationManager::setText(_reportButton->textfield, "DELETE_USER_REPORT", rt::Value::null(), true, false);
    if (_reportButton->checkMark)
        _reportButton->checkMark->setVisible(false);
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->toast(TranslationManager::getText("SERVER_ERROR"), "warn");
}

} // namespace brimble
