#pragma once

#include "ui/generic/Screen.h"

#include <memory>
#include <string_view>

namespace rt {
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

struct ScreenRegistry;

// The full-screen animation of a player's very first quiz while it loads: a figure searching for
// the opponent, then an anticipation phase of at least 2000 ms once a few loading steps are
// counted, then an excited ending once loading is complete. Its host removes it.
class FirstTimeLoadingScreen : public Screen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::FirstTimeLoadingScreen";
    static constexpr double ALMOST_THERE_DELAY = 2000;

    static std::shared_ptr<FirstTimeLoadingScreen> create();
    static void registerScreen(ScreenRegistry& registry);
    ~FirstTimeLoadingScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void startLoadingSongs();
    void updateLoadingCount();
    void onAlmostThere();
    void finishAnim();

    const std::shared_ptr<rt::MovieClip>& loadingAnim() const { return _loadingAnim; }
    int loadingCount() const { return _loadingCount; }
    bool almostThereFlag() const { return _almostThereFlag; }
    bool loadingFinished() const { return _loadingFinished; }

protected:
    void onArrive() override;

private:
    FirstTimeLoadingScreen() = default;
    std::shared_ptr<rt::MovieClip> dude() const;

    std::shared_ptr<rt::MovieClip> _loadingAnim;
    int _loadingCount {-1};
    std::shared_ptr<rt::Timer> _almostThereTimer;
    bool _almostThereFlag {false};
    bool _loadingFinished {false};
};

} // namespace brimble
