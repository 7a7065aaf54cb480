/*
 * Exercises two tapping games that lead to a video and a random prize: a single bag tapped open
 * against a decaying count, and a rain of bags tapped as they fall. Reaching the target closes the
 * panel and sends a video request, told apart by its tag; the prize comes with the answer. The
 * tests set the target themselves after the panel's first frame and advance time by hand, so
 * decay, spawning and countdown can be checked to the step. The random draws are seeded where
 * their spread is measured.
 */
#include "game/rewards/lucky_bag.h"

#include <gtest/gtest.h>

#include <array>

#include "content/ui/lucky_bag_layouts.h"
#include "engine/core/random.h"
#include "engine/time/time.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/language_manager.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

class LuckyBagTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        content::shell::RegisterLuckyBagLayouts();
    }
    // The tap-to-open bag after its first frame (its Init drew the target), set to target.
    FDPanel* OpenBag(int target) {
        FDPanel* p = ui().ShowPanel<FDPanel>();
        Frames(1);
        // Must come after the frame above, or the panel's own random target would replace this
        // one.
        p->btnMax = target;
        return p;
    }
    int VideoRequests(const std::string& tag) {
        int n = 0;
        // Matches both the message name and the tag, so a request from the other game is not
        // counted.
        for (const SentMessage& m : transport->Sent()) n += m.name == "ADShowVideo" && m.parameter == tag;
        return n;
    }
};

TEST_F(LuckyBagTest, QuickTapsReachTheTargetButOneTapASecondNeverDoes) {
    FDPanel* slow = OpenBag(3);
    EXPECT_EQ(lumo::Time::TimeScale(), 0) << "the game beneath is frozen";
    // Each tap adds to the count and the second after it takes nearly all of that away, so ten
    // taps get no nearer to 3 than the first.
    for (int i = 0; i < 10; ++i) {
        slow->onBtn();
        RunFor(1.0);
    }
    EXPECT_EQ(VideoRequests("Random props"), 0);
    EXPECT_LT(slow->btnNum, 0.2f) << "a second of decay takes the tap off again";
    RunFor(3);
    EXPECT_EQ(slow->btnNum, 0) << "progress stops at 0";
    EXPECT_EQ(slow->fdSlider->Value(), 0);

    for (int i = 0; i < 3; ++i) {
        slow->onBtn();
        Frames(1);
    }
    EXPECT_EQ(VideoRequests("Random props"), 1);
    EXPECT_TRUE(slow->IsLeaving()) << "the panel closes before the video answers";
    // The request goes out while the panel is still leaving; after this second it has gone and the
    // game's time must run again.
    RunFor(1);
    EXPECT_EQ(lumo::Time::TimeScale(), 1);
}

TEST_F(LuckyBagTest, AWatchedVideoGrantsOneOfTheFirstSixPrizesAndAFailedOneNothing) {
    BrawnManager& profile = BrawnManager::Instance();
    int coins = profile.Coins(), brawns = profile.Brawns();
    FDPanel* bag = OpenBag(3);
    // No frame passes between these taps, so nothing decays and the third one reaches the target.
    for (int i = 0; i < 3; ++i) bag->onBtn();
    Video(false);
    RunFor(1);
    EXPECT_EQ(profile.Coins(), coins);
    EXPECT_FALSE(IsOpen("TipsPanel"));

    bag = OpenBag(3);
    for (int i = 0; i < 3; ++i) bag->onBtn();
    Video(true);
    RunFor(1);
    // The prize is random and may be either kind, so a rise in one of the two is enough.
    EXPECT_TRUE(profile.Coins() > coins || profile.Brawns() > brawns);
    EXPECT_TRUE(IsOpen("TipsPanel"));
    EXPECT_EQ(lumo::Time::TimeScale(), 1);
}

TEST_F(LuckyBagTest, EachShowPicksOneOfFourVariantsEquallyWithItsTextsInTheLanguage) {
    lumo::Random::Seed(7);
    std::array<int, 4> seen{};
    FDPanel* bag = OpenBag(5);
    for (int i = 0; i < 800; ++i) {
        bag->ShowPanel();
        ++seen[size_t(bag->fdIndex)];
    }
    // 800 shows over 4 variants average 200 each. The standard deviation is about 12, so 45 leaves
    // room for chance but not for a skewed choice.
    for (int n : seen) EXPECT_NEAR(n, 200, 45);
    LanguageManager::mLanguage = Language::Chinese;
    // The texts are chosen when the panel is shown, so it is shown again after the change of
    // language.
    bag->ShowPanel();
    EXPECT_EQ(bag->fdContext->text, FDPanel::ContextText(bag->fdIndex, true));
    EXPECT_EQ(bag->fdBtnText->text, FDPanel::ButtonText(bag->fdIndex, true));
    LanguageManager::mLanguage = Language::English;
    EXPECT_EQ(FDPanel::ButtonText(2, true), "充 气");
    EXPECT_EQ(FDPanel::ButtonText(2, false), "OPEN");
    EXPECT_EQ(FDPanel::ContextText(1, false), "Quickly click to help open the treasure chest!");
}

TEST_F(LuckyBagTest, RainSpawnsEveryFourTenthsInOrderCountsDownAndHidesASecondAfterZero) {
    int spawned = 0;
    // Stands in for the falling bag so that spawns can be counted; the list of bags alone would
    // not give a total once bags have left it. It carries the image and the button that a bag is
    // tapped by.
    lumo::Assets::RegisterPrefab(RainAnime::kButtonPrefab, [&spawned](lumo::Transform* parent) {
        ++spawned;
        lumo::GameObject* b = lumo::CreateUIObject("FDBtn", parent);
        b->AddComponent<lumo::Image>();
        b->AddComponent<lumo::Button>();
        return b;
    });
    FDYPanel* rain = ui().ShowPanel<FDYPanel>();
    Frames(1);
    EXPECT_TRUE(rain->OpenForm->ActiveSelf());
    rain->openBtn->Press();
    Frames(1);
    ASSERT_TRUE(rain->FDYForm->ActiveInHierarchy());
    RainAnime* anime = rain->rainAnime.Get();
    ASSERT_NE(anime, nullptr);
    Frames(1);
    EXPECT_EQ(anime->timeText->text, "19");
    EXPECT_EQ(anime->buttons.size(), 1u);
    EXPECT_EQ(anime->index, 1);
    // 2.0 / 0.4 = 5 spawns, which takes the index from 1 to 6.
    RunFor(2.0);  // five more spawns in two seconds, each at the next spawn point
    EXPECT_EQ(anime->index, 6);
    EXPECT_EQ(anime->timeText->text, "17");
    // Together with the 2.0 s above this passes 19 s, just beyond the end of the countdown.
    RunFor(17.1);
    EXPECT_EQ(anime->timeText->text, "0");
    // A spawn every 0.4 s while time is left (the countdown reaches 0 after 19 s), the
    // spawn point going round the eight in order.
    EXPECT_EQ(spawned, 48);
    EXPECT_EQ(anime->index, 8) << "back to the first point at the next spawn";
    EXPECT_NE(ui().Find("FDYPanel"), nullptr);
    EXPECT_FALSE(rain->IsLeaving());
    RunFor(1.0);
    // The panel may still be on its way out or already be gone; both count as hidden.
    EXPECT_TRUE(rain->IsLeaving() || !ui().Find("FDYPanel")) << "hidden one second after 0";
    EXPECT_EQ(VideoRequests("Lucky bag rain"), 0) << "the rain ran out: no video, no reward";
}

TEST_F(LuckyBagTest, TappingFallingBagsRequestsTheRainsVideoAndClearsTheBags) {
    FDYPanel* rain = ui().ShowPanel<FDYPanel>();
    Frames(1);
    rain->btnMax = 3;
    rain->formBtn->Press();
    // Long enough for bags at about 0, 0.4, 0.8 and 1.2 s, which covers the three taps needed.
    RunFor(1.3);
    RainAnime* anime = rain->rainAnime.Get();
    ASSERT_GE(anime->buttons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Counts back from the newest bag, so the taps go to the latest arrivals.
        lumo::GameObject* bag = anime->buttons[anime->buttons.size() - 1 - i].Get();
        ASSERT_NE(bag, nullptr);
        bag->GetComponent<lumo::Button>()->Press();
        Frames(1);
    }
    EXPECT_EQ(VideoRequests("Lucky bag rain"), 1);
    EXPECT_TRUE(anime->buttons.empty());
    EXPECT_TRUE(rain->IsLeaving());
}

TEST(LuckyBagPrizes, PrizesOneToSixComeUpOneTimeInSixAndNeverSevenOrEight) {
    lumo::Random::Seed(11);
    // Nine slots let the prize number serve as the index; slot 0 stays unused.
    std::array<int, 9> seen{};
    for (int i = 0; i < 6000; ++i) {
        int prize = DrawLuckyBagPrize();
        // These two stop the test before a number outside the range is used as an index.
        ASSERT_GE(prize, 1);
        ASSERT_LE(prize, 6);
        ++seen[size_t(prize)];
    }
    // 6000 draws over 6 prizes average 1000 each with a standard deviation of about 29, so 120 is
    // roughly four of them.
    for (int prize = 1; prize <= 6; ++prize) EXPECT_NEAR(seen[size_t(prize)], 1000, 120) << prize;
}

}  // namespace
}  // namespace rewards_test
