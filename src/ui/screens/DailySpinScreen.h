#pragma once

#include "ui/BaseDailySpinScreen.h"

namespace brimble {

struct ScreenRegistry;

// The phone layout of the daily spin: the glow background, the board art scaled to the stage, the
// post-spin panel over the enlarged prize, and the board sliding out and back.
class DailySpinScreen : public BaseDailySpinScreen {
public:
    static std::shared_ptr<DailySpinScreen> create();
    const rt::ClassInfo& classInfo() const override;
    // Fills the screen manager's slot of this screen.
    static void registerScreen(ScreenRegistry& registry);

    std::shared_ptr<rt::MovieClip> tileContainer() const override { return _spinMc; }
    std::string tileXScaleProperty() const override { return "scaleX"; }
    std::string tileYScaleProperty() const override { return "scaleY"; }
    int focusTileX() const override { return 178; }
    int focusTileY() const override { return 209; }
    std::shared_ptr<rt::MovieClip> getPrizesLeftAnim() override;

    void setTintOnTile(int tile, const std::string& panelName, bool turnOn, bool doAnimation) override;
    void tintTileDark(int tile, bool animate = false) override;
    void tintTileLight(int, bool = true) { }
    void unTintTile(int tile, bool animate = false) override;

protected:
    DailySpinScreen() = default;

    void addedToStage() override;
    void finishSpin() override;
    void makePostSpinButtonsVisible() override;
    FuturePtr<> minimizeFocusedTile() override;
    FuturePtr<> showPrizesLeftAnimation() override;
    void placeAndSizePrizesLeftAnim(rt::MovieClip& anim) override;
    FuturePtr<> highlightAvailableTiles() override;
    FuturePtr<> slideInLastTwoButtons() override;
    void addTileBackToTileContainer() override;
};

} // namespace brimble
