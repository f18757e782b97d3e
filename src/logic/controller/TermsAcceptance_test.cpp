#include "logic/controller/TermsAcceptance.h"

#include "logic/controller/MobileAuthController.h"
#include "logic/controller/RecordingAuthNavigation.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// The popup standing after the last one asked for: its body is a field named "text", as the game's
// two-button popup has it.
struct Screens : testing::RecordingScreenManager {
    // Keeps the body alive after the popup sprite is released, since the part under test holds its
    // fields only weakly. Each call that finds a popup replaces it.
    std::shared_ptr<rt::TextField> body;
    std::shared_ptr<rt::Sprite> getCurrentPopUp() override
    {
        if (popups.empty())
            return nullptr;
        auto popup = rt::Sprite::create();
        body = rt::TextField::create();
        // The search in acceptViaPopup matches this name; under another name the body would get no
        // links.
        body->setName("text");
        body->setWidth(600);
        body->setText(popups.back().text);
        popup->addChild(body);
        return popup;
    }
};

using Navigation = testing::RecordingAuthNavigation;

// The pages a tapped link opens, recorded; the links the acceptance makes reach the part under test.
struct Auth : MobileAuthController {
    TermsAcceptance* terms {nullptr};
    std::vector<std::string> opened;
    void addTermsAndPrivacyLinks(const std::shared_ptr<rt::TextField>& field) override { terms->addLinks(field); }
    void loadTermsOfUse() override { opened.push_back("terms"); }
    void loadPrivacyPolicy() override { opened.push_back("privacy"); }
};

// A tap on the field over the character at the index.
void tap(const std::shared_ptr<rt::TextField>& field, int index)
{
    // The middle of the character's box makes the field's hit test find the same index again. A
    // failed assertion here leaves only this helper, not the calling test.
    auto box = field->getCharBoundaries(index);
    ASSERT_TRUE(box);
    auto event = std::make_shared<rt::MouseEvent>(std::string(rt::MouseEvent::CLICK), true);
    event->localX = box->x + box->width / 2;
    event->localY = box->y + box->height / 2;
    field->dispatchEvent(event);
}

struct TermsAcceptanceTest : ::testing::Test {
    TermsAcceptanceTest()
    {
        game.screens = screens;
        // The two refer to each other: terms takes auth by reference when built, so the pointer
        // back can only be set afterwards.
        auth.terms = &terms;
    }
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<Screens> screens {std::make_shared<Screens>()};
    Navigation navigation;
    Auth auth;
    TermsAcceptance terms {auth};
};

TEST_F(TermsAcceptanceTest, ALinkTappedInThePopupEndsTheAcceptanceAsCancelAndOpensItsPageOnce)
{
    auto accepted = terms.acceptViaPopup();
    ASSERT_TRUE(screens->body);
    // The fake texts carry no markers: the whole sentence is the terms link.
    tap(screens->body, 2);
    EXPECT_TRUE(accepted->isComplete());
    bool failedWithoutValue = false;
    // The future has already failed, so the handler has to run inside this call for the next check
    // to pass.
    accepted->onError([&](const Failure& failure) { failedWithoutValue = failure.value().isNullish(); });
    EXPECT_TRUE(failedWithoutValue);
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "removePopup"), 1);
    EXPECT_EQ(auth.opened, std::vector<std::string> {"terms"});
    EXPECT_EQ(navigation.shown, std::vector<std::string> {"terms"});

    // The tapped field's links are gone with the popup.
    tap(screens->body, 2);
    EXPECT_EQ(auth.opened.size(), 1u);
}

TEST_F(TermsAcceptanceTest, AFieldLinkedTwiceAnswersATapOnceAndOneLinkedElsewhereEndsNoAcceptance)
{
    auto accepted = terms.acceptViaPopup();
    auto field = rt::TextField::create();
    field->setWidth(600);
    const std::string sentence = "Read the {termsLink}Terms{/termsLink} and {privacyLink}Privacy{/privacyLink}";
    field->setText(sentence);
    terms.addLinks(field);
    // The first addLinks removed the markers from the text. Without them the whole sentence would
    // become the terms link, and the tap at 3 would hit it.
    field->setText(sentence);
    terms.addLinks(field);
    tap(field, 3); // "Read": no link
    EXPECT_TRUE(auth.opened.empty());
    // The shown text is "Read the Terms and Privacy": terms spans 9 to 14 and privacy 19 to 26, so
    // 20 hits privacy.
    tap(field, 20); // "Privacy"
    EXPECT_EQ(auth.opened, std::vector<std::string> {"privacy"});
    EXPECT_FALSE(accepted->isComplete()) << "only the popup's own body ends its acceptance";
}

TEST_F(TermsAcceptanceTest, AFieldThatOutlivesThePartIsLeftAloneAndAPageWithoutAddressFails)
{
    auto field = rt::TextField::create();
    field->setWidth(600);
    field->setText("{termsLink}Terms{/termsLink}");
    {
        TermsAcceptance gone(auth);
        gone.addLinks(field);
    }
    // Index 1 lies in the terms range 0 to 5, so only the listener's removal in the destructor
    // keeps this tap silent.
    tap(field, 1);
    EXPECT_TRUE(auth.opened.empty());
    EXPECT_TRUE(navigation.shown.empty());

    // An empty address fails before a loader is made, so the loop need not run.
    auto page = terms.loadPage("");
    EXPECT_TRUE(page->isComplete());
    bool failed = false;
    page->onError([&] { failed = true; });
    EXPECT_TRUE(failed);
}

} // namespace
} // namespace brimble
