/*
 * Fills the slide with the weekly score label, the score and the player's picture, and routes taps
 * to the achievements or the profile. The constructor remembers where the label field was drawn,
 * and setupHighscore() goes back to that place before it lays the label out again. The score field
 * is handed to BestWeeklyScoreUIManager through _subscriptions, paired with the call that takes it
 * out.
 */
#include "ui/screens/home/HighScoreView.h"

#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/ProfileController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/popups/header/BestWeeklyScoreUIManager.h"

namespace brimble {

std::shared_ptr<HighScoreView> HighScoreView::create(std::shared_ptr<CarouselViewInfo> info)
{
    std::shared_ptr<HighScoreView> view(new HighScoreView(std::move(info)));
    view->attach();
    return view;
}

HighScoreView::HighScoreView(std::shared_ptr<CarouselViewInfo> info)
    : CarouselSlide(std::move(info), "playlistScreen.HighScoreSlot")
{
    auto field = requirePart<rt::TextField>(art(), "textfield");
    _textfieldRect = rt::Rectangle(field->x(), field->y(), field->width(), field->height());
}

void HighScoreView::setup()
{
    _subscriptions.enrol(requirePart<rt::TextField>(art(), "score"), BestWeeklyScoreUIManager::addInstance,
        BestWeeklyScoreUIManager::removeInstance);
    setupHighscore();
}

void HighScoreView::setupHighscore()
{
    auto field = requirePart<rt::TextField>(art(), "textfield");
    // Put back first, because the centring below adjusts the field; without this, repeated set-ups
    // would start from an already adjusted place.
    if (_textfieldRect)
        UIUtils::setDisplayObjectFromRect(field, *_textfieldRect);
    TranslationManager::setText(field, "WEEKLY_HIGHSCORE_LABEL");
    UIUtils::verticalCenterTextfield(field);
    IGame* game = IGame::instance();
    const bool vip = game && game->isCurrentUserVip();
    // A picture of an earlier showing goes, so that showings do not pile pictures up.
    if (_picture)
        UIUtils::removeFromParent(_picture);
    _picture = ProfilePicture::replaceMyPicture(requirePart(art(), "picture"), vip ? "vip" : "grey");
    requirePart(art(), "vip")->setVisible(false);
}

void HighScoreView::onTap(rt::Event& event)
{
    auto button = requirePart(art(), "achievementsButton");
    playClickSound();
    // The button's branch is chosen by target alone, so without an achievements controller a tap
    // on it does not open the profile instead.
    if (event.target() == button.get()) {
        if (AchievementController* achievements = AchievementController::instance())
            achievements->showAchievements();
    } else if (ProfileController* profiles = ProfileController::instance()) {
        profiles->showUserProfile();
    }
}

} // namespace brimble
