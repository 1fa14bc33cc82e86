// A button that needs a rewarded video: enabled exactly while one can be shown, and while it
// cannot, a line on it says whether the ads are switched off or the video is still loading.

#include "services/rewarded_video_button.h"
#include "services/video_ads_caller.h"
#include "support/ads_fixture.h"

namespace {

using testing_support::AdsTest;
using testing_support::TestNetwork;

/// A network that can also be switched off.
class SwitchableNetwork final : public TestNetwork {
public:
    // Independent of rvReady, so a test can set either without touching the other.
    bool off = false;
    bool IsSwitchedOff() override { return off; }
};

// Fills the inherited manager through networks() instead of build(), which would add networks that
// cannot be switched off and run two frames before the button exists.
class VideoButton : public AdsTest {
protected:
    /// A manager with networks of the given kinds: 'R' ready, 'L' loading, 'O' switched off.
    void networks(const std::string& kinds) {
        engine::GameObject* o = make("AdManager");
        o->addComponent<Tamsel::AdFileDownloader>();
        manager = o->addComponent<AdManager>();
        for (char kind : kinds) {
            // Networks of one kind share a name ("OO" makes two called NetworkO), so tests reach
            // them by index in switchable, which follows the order of the letters.
            auto* n = make(std::string("Network") + kind, o)->addComponent<SwitchableNetwork>();
            // 'L' needs no line of its own: a network that is neither ready nor off counts as
            // loading. An unknown letter would therefore behave like 'L'.
            n->rvReady = kind == 'R';
            n->off = kind == 'O';
            switchable.push_back(n);
            manager->adsCallerList.push_back(n);
        }
    }
    // Runs no frame, so the caller can check what Of alone has set up. A second call makes another
    // button and points face at that one.
    RewardedVideoButton* button() {
        engine::GameObject* o = make("Claim");
        o->addComponent<engine::ui::UIRect>();
        face = o->addComponent<engine::ui::Button>();
        return RewardedVideoButton::Of(face);
    }
    // A missing label and a blank one both read as "", so tests need not care which of them the
    // button uses to stay silent.
    std::string said(const RewardedVideoButton& b) {
        return b.reason() ? b.reason()->text : std::string();
    }

    // Borrowed: the engine's objects own the components, so these pointers are good only while
    // that engine lives.
    std::vector<SwitchableNetwork*> switchable;
    engine::ui::Button* face = nullptr;
};

struct Case {
    const char* name;
    std::string networks;
    RewardedVideoState state;
    bool clickable;
    // A view, so the text must outlive the registered cases, as the button's own constants do.
    std::string_view reason;

    // GoogleTest finds this by argument type and prints the case by name in its messages instead
    // of dumping its bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Takes the parameter interface alone, because TestWithParam would bring in a second Test base
// beside the one from the fixture.
class VideoButtonCases : public VideoButton, public ::testing::WithParamInterface<Case> {};

TEST_P(VideoButtonCases, IsEnabledOnlyWithAVideoAndElseSaysWhy) {
    const Case& c = GetParam();
    networks(c.networks);
    EXPECT_EQ(manager->rewardedVideoState(), c.state);
    RewardedVideoButton* b = button();
    // Checked before any frame has run: a button that waited for its first update would be
    // clickable for a moment without a video.
    EXPECT_EQ(face->interactable, c.clickable) << "from its first frame";
    EXPECT_EQ(said(*b), c.reason);
    step();
    EXPECT_EQ(face->interactable, c.clickable);
    EXPECT_EQ(said(*b), c.reason);
}

// Ready wins over Loading, and Loading over Off: "OR" is Ready, "OL" is Loading, and Off remains
// when no network is left that could load, which includes having none.
INSTANTIATE_TEST_SUITE_P(
    Networks, VideoButtonCases,
    ::testing::Values(
        Case{"OneReady", "R", RewardedVideoState::Ready, true, ""},
        Case{"AReadyOneAfterOneSwitchedOff", "OR", RewardedVideoState::Ready, true, ""},
        Case{"OneLoading", "L", RewardedVideoState::Loading, false,
             RewardedVideoButton::kLoadingReason},
        Case{"OneLoadingBesideOneSwitchedOff", "OL", RewardedVideoState::Loading, false,
             RewardedVideoButton::kLoadingReason},
        Case{"AllSwitchedOff", "OO", RewardedVideoState::Off, false,
             RewardedVideoButton::kOffReason},
        Case{"NoNetworkAtAll", "", RewardedVideoState::Off, false,
             RewardedVideoButton::kOffReason}),
    [](const auto& info) { return std::string(info.param.name); });

// networks() is not called, so there is no manager in the world for the button to ask.
TEST_F(VideoButton, WithoutAnAdManagerItIsOffAndSaysSo) {
    RewardedVideoButton* b = button();
    step();
    EXPECT_FALSE(face->interactable);
    EXPECT_EQ(said(*b), RewardedVideoButton::kOffReason);
}

TEST_F(VideoButton, FollowsTheVideoAsItLoadsAndIsShown) {
    networks("L");
    RewardedVideoButton* b = button();
    step();
    ASSERT_EQ(said(*b), RewardedVideoButton::kLoadingReason);
    switchable[0]->rvReady = true;
    step();
    EXPECT_TRUE(face->interactable);
    EXPECT_EQ(said(*b), "");
    switchable[0]->rvReady = false;  // shown, the next one loads
    step();
    EXPECT_FALSE(face->interactable);
    EXPECT_EQ(said(*b), RewardedVideoButton::kLoadingReason);
}

TEST_F(VideoButton, OnceSpentItStaysDisabledAndSaysNothingThoughVideosCome) {
    networks("L");
    RewardedVideoButton* b = button();
    step();
    // Takes effect at once, without a frame in between, so a second click cannot slip in.
    b->Spend();
    EXPECT_FALSE(face->interactable);
    EXPECT_EQ(said(*b), "");
    switchable[0]->rvReady = true;
    // Several frames with a video ready give the update every chance to enable the button again,
    // which it must not do.
    step(3);
    EXPECT_FALSE(face->interactable);
    EXPECT_EQ(said(*b), "");
}

TEST_F(VideoButton, AButtonGetsOneWhateverTheScreenAsksAndNoneWithoutAButton) {
    networks("R");
    RewardedVideoButton* b = button();
    // Of adds the component the first time and returns the same one afterwards, so two callers
    // never leave two of them working on one button.
    EXPECT_EQ(RewardedVideoButton::Of(face), b);
    std::vector<RewardedVideoButton*> all;
    face->gameObject().getComponents(all);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(RewardedVideoButton::Of(nullptr), nullptr);
}

// The game's own network answers through the video ad SDK.
TEST_F(VideoButton, TheVideoNetworkIsOffOnlyOnAnSdkWithoutAds) {
    struct Sdk {
        const char* name;
        engine::VideoAdSdk* sdk;
        RewardedVideoState state;
    };
    for (const Sdk& s : {Sdk{"scripted, nothing loaded", &platform.videoAds,
                             RewardedVideoState::Loading},
                         Sdk{"a build without ads", &engine::noVideoAds(), RewardedVideoState::Off}}) {
        SCOPED_TRACE(s.name);
        // Destroyed first on purpose: assigning alone would build the new engine while the old one
        // still existed on the same platform. The manager pointer dangles from here until it is
        // set again below.
        engine.reset();
        engine::Services services = platform.services();
        // Changes a local copy of the services, so the platform keeps its scripted SDK.
        services.videoAds = s.sdk;
        engine = std::make_unique<engine::Engine>(services);
        engine::GameObject* o = make("AdManager");
        o->addComponent<Tamsel::AdFileDownloader>();
        manager = o->addComponent<AdManager>();
        manager->adsCallerList.push_back(o->addComponent<Tamsel::VideoAdsCaller>());
        step();
        EXPECT_EQ(manager->rewardedVideoState(), s.state);
    }
}

}  // namespace
