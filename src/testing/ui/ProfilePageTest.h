/*
 * Sets the stage and the fake game for profile pages, feeds them made-up liked songs and sends
 * them mouse events. A page's request for more songs is only written down by the controller
 * double, so a test decides when and with what it is answered, typically with a value from
 * likesPage. Shared songs are static, so they are emptied before and after each test, along with
 * the other statics.
 */
#pragma once

// What the tests of the profile's pages share: a 640 by 960 stage on the manual loop, the symbols,
// the recording screen manager behind a fake game; and a profile controller that counts the liked
// songs' requests, for the pages that ask for them.

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/ReplayMusicButtonManager.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble::testing {

// Does not call the base, so a request ends here: its details are dropped and its type is kept in
// order, repeats included.
class LikesRequestingProfiles : public ProfileController {
public:
    void fetchAdditionalSongDetails(const DetailsPtr&, const std::string& type) override { requests.push_back(type); }
    std::vector<std::string> requests;
};

class ProfilePageTest : public ::testing::Test {
protected:
    ProfilePageTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        TranslationManager::init();
        // Songs left by an earlier test would otherwise show up in this one's pages.
        ProfileDetails::emptySharedSongs();
        game.screens = screens;
    }
    ~ProfilePageTest() override
    {
        // Pages go first and their queued work runs next, so nothing of theirs is left to touch
        // the songs and statics cleared below.
        stage->removeChildren();
        loop->runUntilIdle();
        ProfileDetails::emptySharedSongs();
        rt::testing::resetAll();
    }

    // Songs "Song i" by "Artist i" (i from `first`), liked in that order.
    static rt::Value likesPage(int count, int first = 0, bool lastPage = true)
    {
        // likesPage(2, 5, false) gives like5 and like6 in both lists, and nextPage 1. "total"
        // names this page's ids alone, and a count of 0 leaves both lists empty.
        rt::Value data = rt::Value::newArray();
        rt::Value total = rt::Value::newArray();
        for (int i = first; i < first + count; ++i) {
            std::string id = "like" + std::to_string(i);
            data.asArray()->push(rt::Value::object(
                {{"id", id}, {"title", "Song " + std::to_string(i)}, {"artist", "Artist " + std::to_string(i)}}));
            total.asArray()->push(id);
        }
        rt::Value page = rt::Value::object({{"data", data}, {"total", total}});
        // The key is absent on a last page, and its value is 1 whatever `first` is.
        if (!lastPage)
            page.set("nextPage", 1);
        return page;
    }

    template<typename T = rt::DisplayObject>
    static std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
    {
        // Searches direct children by name. Null means that `from` is no container, that it has no
        // such child or that the child is not a T.
        auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
        return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
    }
    static std::string text(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
    {
        auto field = child<rt::TextField>(from, name);
        return field ? field->text() : "<none>";
    }
    static void press(const std::shared_ptr<rt::DisplayObject>& target)
    {
        // Sends the mouse down alone, with no click after it. The target must not be null, here
        // and in click.
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN));
    }
    static void click(const std::shared_ptr<rt::DisplayObject>& target, double localX = 300)
    {
        // The local x is the caller's and the local y is fixed at 40, so a test can aim at
        // different spots across a target.
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true, false, localX, 40));
    }

    // Declared before the stage and the game, so it is destroyed after both.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage {rt::Stage::create(640, 960)};
    std::shared_ptr<RecordingScreenManager> screens {std::make_shared<RecordingScreenManager>()};
    FakeGame game;
};

class LikedSongsPageTest : public ProfilePageTest {
protected:
    // Built after the base constructor has done its reset, and destroyed before the base
    // destructor empties the stage.
    LikesRequestingProfiles profiles;
};

} // namespace brimble::testing
