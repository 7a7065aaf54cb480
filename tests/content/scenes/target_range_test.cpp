// The target range's round on the real scene: shots, the held gun's fire rate, magazine,
// spread and damage, the round's clock and result, and the choice among owned guns. The
// targets are held still and the player is turned onto them by hand.
#include "game/controllers/target_range.h"

#include <functional>

#include "content/scenes/range_scene.h"
#include "content/ui/range_layouts.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/controllers/player_autoshoot.h"
#include "game/controllers/target_rotate.h"
#include "game/rewards/gun_shop_panel.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

using lumo::Vec3;

// Each test starts with range null and calls Enter first, because Target, Aim and Hold read
// through that pointer without checking it.
class TargetRangeTest : public RewardTest {
protected:
    // The base fixture is set up first, then the layouts and the scene are registered, so that
    // Enter can load the scene by its name.
    void SetUp() override {
        RewardTest::SetUp();
        content::shell::RegisterRangeLayouts();
        content::range::RegisterRangeScene();
    }
    // Loads the scene and steps two frames, since a load takes effect only at the end of a frame
    // and the new objects run from the next one. Orbit speeds are set to zero after that, so
    // target positions stay put for Aim. It gives null when the scene holds no TargetRange, which
    // is why callers wrap it in ASSERT_TRUE. A second call builds the scene anew and replaces
    // range, so target or gun pointers taken before it must not be used again.
    TargetRange* Enter() {
        lumo::SceneManager::LoadScene(content::range::kSceneName);
        Frames(2);
        range = lumo::FindObjectOfType<TargetRange>();
        if (!range) return nullptr;
        for (TargetRotate* orbit : lumo::FindObjectsOfType<TargetRotate>()) orbit->orbitSpeed = 0;
        Frames(1);
        return range;
    }
    // The index is checked by at(), which throws for a number past the end, so a wrong index fails
    // the test instead of reading stray memory.
    RangeTarget* Target(int i) { return range->targets.at(size_t(i)).Get(); }
    // Turns the player onto target i (or away from every one) and lets the probe look.
    void Aim(int i) {
        lumo::Transform* eyes = lumo::Camera::Main()->transform();
        // Twice: the eyes sit above the player's middle, so turning moves them a little.
        for (int pass = 0; pass < 2; ++pass) {
            // For a negative i the look goes to a point 30 up and 1 ahead of the eyes, about 88
            // degrees above level. The 1 keeps the direction from being exactly vertical, where a
            // look rotation has no definite heading.
            Vec3 to = i < 0 ? eyes->Position() + Vec3{0, 30, 1} : Target(i)->body->transform()->Position();
            range->player->SetRotation(lumo::Quat::LookRotation((to - eyes->Position()).Normalized()));
        }
        // The probe is refreshed by hand, so a test can call Fire right after Aim without stepping
        // a frame in which things could move.
        range->autoshoot->UpdateFirePoint();
    }
    // Holds fire for seconds.
    void Hold(double seconds) {
        range->SetFireHeld(true);
        RunFor(seconds);
        range->SetFireHeld(false);
    }
    TargetRange* range = nullptr;
};

TEST_F(TargetRangeTest, AShotStrikesOnlyTheTargetUnderTheSights) {
    ASSERT_TRUE(Enter());
    EXPECT_TRUE(range->autoshoot->isEnabled);
    // Gun 0 is in hand on a first visit, with no save key set for it.
    const RangeGun* gun = range->Gun();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->id, 0);

    Aim(-1);
    // A miss still counts as a shot and uses up a round, but leaves the hit count alone.
    EXPECT_TRUE(range->Fire());
    EXPECT_EQ(range->Shots(), 1);
    EXPECT_EQ(range->Hits(), 0);

    RunFor(1);  // the spread settles
    Aim(0);
    EXPECT_TRUE(range->Fire());
    EXPECT_EQ(range->Hits(), 1);
    // One hit from the first gun earns just the target's points. The pop bonus is not part of it,
    // as this hit does not empty the target's health.
    EXPECT_EQ(range->Score(), Target(0)->points);
    EXPECT_EQ(TextAt("RangeCanvas/scoreText")->text, std::to_string(Target(0)->points));
    EXPECT_EQ(TextAt("RangeCanvas/hitsText")->text, "Hits 1");
    // Two rounds are gone, the miss and the hit.
    EXPECT_EQ(range->Ammo(), gun->Magazine() - 2);
    EXPECT_TRUE(Active("RangeCanvas/hitMarker"));
}

TEST_F(TargetRangeTest, HeldFireRepeatsAtTheGunsRateAndReloadsAnEmptyMagazine) {
    ASSERT_TRUE(Enter());
    const RangeGun gun = *range->Gun();
    Aim(-1);
    Hold(1.0);
    // The first shot leaves at once and one more follows for each whole interval. With an interval
    // of 0.3 s that is 1 + int(3.33) = 4, and 3 to 5 pass, because shots fall on frame boundaries.
    EXPECT_NEAR(range->Shots(), 1 + int(1.0f / gun.ShotInterval()), 1);

    // Empty it: the gun reloads by itself and stays silent meanwhile.
    range->Restart();
    // A magazine of n rounds has n - 1 gaps between its shots: 10 rounds at 0.2 s need 9 * 0.2 =
    // 1.8 s, plus 0.1 s of slack. The slack has to stay shorter than the reload, or the ammo would
    // no longer read 0 below.
    Hold(double(gun.Magazine() - 1) * gun.ShotInterval() + 0.1);
    EXPECT_EQ(range->Shots(), gun.Magazine());
    EXPECT_EQ(range->Ammo(), 0);
    EXPECT_EQ(TextAt("RangeCanvas/ammoText")->text, "Reloading");
    EXPECT_FALSE(range->Fire());
    RunFor(gun.ReloadSeconds() + 0.1);
    EXPECT_EQ(range->Ammo(), gun.Magazine());
    EXPECT_TRUE(range->Fire());
}

TEST_F(TargetRangeTest, AnInaccurateGunsBurstWandersOffWhileAnAccurateOneStaysOn) {
    struct Case {
        int gun;
        bool allHit;
    };
    ASSERT_TRUE(Enter());
    // Marks the other guns as owned, since SelectGun refuses a gun that is not. Id 0 is left out
    // because it needs no key.
    for (int id = 1; id < int(range->guns.size()); ++id) lumo::Prefs::SetInt(GunShopPanel::SaveKey(id), 1);
    // Both hold gun ids but are also used as indexes into guns, so the search relies on each gun's
    // id being its position in the list.
    int worst = 0, best = 0;
    for (const RangeGun& g : range->guns) {
        if (g.accuracy < range->guns[size_t(worst)].accuracy) worst = g.id;
        if (g.accuracy > range->guns[size_t(best)].accuracy) best = g.id;
    }
    // At a greater distance the same angle of spread misses by more, which makes the two guns easy
    // to tell apart.
    int far = 0;  // the target farthest away
    for (int i = 0; i < int(range->targets.size()); ++i)
        if (Target(i)->transform()->Position().z > Target(far)->transform()->Position().z) far = i;
    for (Case c : {Case{worst, false}, Case{best, true}}) {
        ASSERT_TRUE(range->SelectGun(c.gun));
        range->Restart();
        Target(far)->health = 1e6f;  // stays up for the whole burst
        Aim(far);
        // The burst never outlasts the magazine, so no reload gives the spread time to settle: 6
        // rounds give 6 shots, 30 give 8.
        int shots = std::min(range->Gun()->Magazine(), 8);
        for (int k = 0; k < shots; ++k) {
            RunFor(range->Gun()->ShotInterval() * 0.6);  // the next shot is due, the spread has not settled
            // Aiming afresh before each shot leaves the spread as the cause of a miss. Should Fire
            // still refuse, the loop below steps single frames until it accepts, and refused calls
            // do not add to Shots.
            Aim(far);
            while (!range->Fire()) Frames(1);
        }
        EXPECT_EQ(range->Shots(), shots);
        EXPECT_GE(range->Hits(), 1) << "the first shot flies true";
        if (c.allHit) EXPECT_EQ(range->Hits(), shots) << "gun " << c.gun;
        else EXPECT_LT(range->Hits(), shots) << "gun " << c.gun;
        // Two seconds without firing bring the spread back to exactly zero, and the next gun
        // starts from there.
        RunFor(2);
        EXPECT_EQ(range->Spread(), 0.0f);
    }
}

TEST_F(TargetRangeTest, AHardHitterPopsATargetForTheBonusAndItComesBack) {
    ASSERT_TRUE(Enter());
    int strongest = 0;
    for (const RangeGun& g : range->guns)
        if (g.damage > range->guns[size_t(strongest)].damage) strongest = g.id;
    lumo::Prefs::SetInt(GunShopPanel::SaveKey(strongest), 1);
    ASSERT_TRUE(range->SelectGun(strongest));
    // The rest of the test needs a single hit to take the whole health, so a change in gun damage
    // stops it here with a clear message.
    ASSERT_GE(range->Gun()->HitDamage(), RangeTarget::kHealth);
    Aim(0);
    ASSERT_TRUE(range->Fire());
    EXPECT_EQ(range->Score(), Target(0)->points + TargetRange::kPopBonus);
    // Only the body is switched off. The target itself stays reachable and can count the time
    // until its return.
    EXPECT_FALSE(Target(0)->body->ActiveSelf());
    Frames(1);
    // The probe's last answer dates from before the pop, so it has to look again.
    range->autoshoot->UpdateFirePoint();
    EXPECT_EQ(range->autoshoot->FireHitObject(), nullptr);  // nothing left to aim at
    RunFor(RangeTarget::kBackAfter + 0.1);
    EXPECT_TRUE(Target(0)->body->ActiveSelf());
    EXPECT_EQ(Target(0)->health, RangeTarget::kHealth);
}

TEST_F(TargetRangeTest, TheRoundEndsWithAResultAndTheBestScoreAndItsClockWaitsForTheShop) {
    ASSERT_TRUE(Enter());
    // One scored hit gives the round a result above zero, which the best score and the later
    // comparison need.
    Aim(0);
    ASSERT_TRUE(range->Fire());
    // The clock text is kept from just before the shop opens. Three seconds in the shop would
    // change a text in minutes and seconds if the clock ran on.
    std::string shown = TextAt("RangeCanvas/timeText")->text;
    Click("RangeCanvas/gunShopBtn");
    RunFor(3);
    EXPECT_TRUE(range->Paused());
    EXPECT_EQ(TextAt("RangeCanvas/timeText")->text, shown);
    EXPECT_FALSE(range->Fire());
    Click("GunShopPanel/closeBtn");
    RunFor(1);
    EXPECT_FALSE(range->Paused());

    // Part of the round is already spent, so a full round's length surely reaches its end.
    RunFor(range->roundSeconds);
    EXPECT_TRUE(range->RoundOver());
    EXPECT_TRUE(Active("RangeCanvas/resultPanel"));
    EXPECT_EQ(TextAt("RangeCanvas/timeText")->text, "0:00");
    EXPECT_EQ(lumo::Prefs::GetInt(TargetRange::kBestKey), range->Score());
    EXPECT_EQ(TextAt("RangeCanvas/bestText")->text, "New best!");
    EXPECT_FALSE(range->Fire());

    // Again: a fresh round; a lower score leaves the best where it was.
    Click("RangeCanvas/againBtn");
    EXPECT_FALSE(Active("RangeCanvas/resultPanel"));
    EXPECT_EQ(range->Score(), 0);
    // This round goes by without a shot and ends at 0, below the stored best. The extra 0.1 s
    // covers frame rounding, as the round has only just begun.
    RunFor(range->roundSeconds + 0.1);
    EXPECT_EQ(lumo::Prefs::GetInt(TargetRange::kBestKey), Target(0)->points);
    EXPECT_EQ(TextAt("RangeCanvas/bestText")->text, "Best " + std::to_string(Target(0)->points));
}

TEST_F(TargetRangeTest, ThePlayerChoosesAmongTheGunsTheyOwnAndTheChoiceIsKept) {
    ASSERT_TRUE(Enter());
    ASSERT_GE(range->guns.size(), 4u);
    EXPECT_FALSE(range->SelectGun(2));
    Click("RangeCanvas/gunBtn");  // nothing else is owned yet
    EXPECT_EQ(range->Gun()->id, 0);
    lumo::Prefs::SetInt(GunShopPanel::SaveKey(3), 1);
    // The button steps to the next owned gun: from 0 it passes over 1 and 2, which are not owned,
    // to 3. The next press wraps round to 0.
    Click("RangeCanvas/gunBtn");
    EXPECT_EQ(range->Gun()->id, 3);
    EXPECT_EQ(TextAt("RangeCanvas/gunText")->text, range->Gun()->name);
    EXPECT_EQ(range->Ammo(), range->Gun()->Magazine());
    EXPECT_EQ(lumo::Prefs::GetInt(TargetRange::kGunKey), 3);
    EXPECT_TRUE(Active("handGun3"));  // the gun in hand changes with it
    EXPECT_FALSE(Active("handGun0"));
    Click("RangeCanvas/gunBtn");
    EXPECT_EQ(range->Gun()->id, 0);
    // The choice is written to the prefs, so it outlives the scene that Enter is about to replace.
    range->SelectGun(3);
    // The next visit starts with it.
    ASSERT_TRUE(Enter());
    EXPECT_EQ(range->Gun()->id, 3);
}

TEST_F(TargetRangeTest, OnTheDesktopAClickOnTheViewSpaceOrTheTriggerFiresAndTheRightStickLooks) {
    ASSERT_TRUE(Enter());
    Aim(-1);
    RunFor(1);
    struct Case {
        const char* what;
        std::function<void(bool)> press;
        bool fires;
    };
    // The centre of the look stick on screen. A press there belongs to the stick and must not
    // reach the gun.
    lumo::Vec2 stick = lumo::GetRect(At("RangeCanvas/LookBar"))->ScreenRect().Center();
    const Case cases[] = {
        {"click on the view", [](bool down) { lumo::Input::MouseMove({900, 700}); lumo::Input::MouseButton(0, down); }, true},
        {"click on the look stick", [stick](bool down) { lumo::Input::MouseMove(stick); lumo::Input::MouseButton(0, down); }, false},
        {"Space", [](bool down) { lumo::Input::Key(lumo::KeyCode::Space, down); }, true},
        {"right trigger", [](bool down) { lumo::Input::GamepadAxisChanged(0, lumo::GamepadAxis::RightTrigger, down ? 1.0f : 0.0f); }, true},
    };
    for (const Case& c : cases) {
        int before = range->Shots();
        c.press(true);
        RunFor(0.5);
        c.press(false);
        Frames(2);
        // More than one new shot is asked for, so a press that fires once but does not repeat
        // while held fails too.
        if (c.fires) EXPECT_GT(range->Shots(), before + 1) << c.what;
        else EXPECT_EQ(range->Shots(), before) << c.what;
        // Waits out a possible reload, so that the next input finds a gun ready to fire.
        RunFor(range->Gun()->ReloadSeconds() + 0.5);
    }
    // With no rotation the player faces +z, so the heading measured below starts at zero.
    range->player->SetRotation({});
    lumo::Input::GamepadAxisChanged(0, lumo::GamepadAxis::RightX, 1);
    Frames(10);
    lumo::Input::GamepadAxisChanged(0, lumo::GamepadAxis::RightX, 0);
    Frames(1);
    Vec3 f = range->player->Forward();
    // The heading is the angle from +z towards +x: a forward of (0.5, 0, 0.87) gives 30 degrees.
    // Ten frames are a sixth of a second, so passing 5 degrees takes a turn of about 30 degrees a
    // second.
    EXPECT_GT(std::atan2(f.x, f.z) * lumo::kRad2Deg, 5.0f);  // turned right
}

}  // namespace
}  // namespace rewards_test
