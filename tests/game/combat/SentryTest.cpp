/*
 * Builds turrets through the level object registry and follows them through charge, beam and rest.
 * A test places a turret, steps until its beam is on, and then reads the riders' health, the reach
 * of the beam, its collider or the sounds played. Turrets hang under one holder object; a test
 * with several cases switches it off and forgets it, so that the next case starts with a single
 * turret. The last test runs no game at all: it parses level text and checks the fields and the
 * errors that come back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.hpp"
#include "engine/content/JsonLoad.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/app/GameContent.hpp"
#include "game/combat/Sentry.hpp"
#include "game/flow/LevelLoader.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/ui/SettingPanel.hpp"
#include "support/CombatStrip.hpp"

using namespace game;
using namespace combat_test;

namespace {

// Turrets built the way a level file places them, on the test strip.
class SentryTest : public CombatStripTest {
protected:
    // Makes the holder on first use and builds a turret of the given angle and first-shot time
    // under it, at strip height. It goes through the registry, not a constructor, so the parts a
    // level would give the turret are there too.
    Sentry* Place(float x, float angle, float firstShot = 0.0f) {
        if (holder == nullptr) holder = fx.scene().CreateObject("TestRound");
        const GameContent& content = fx.world().content();
        const LevelData::Round round;
        LevelData::Object object;
        object.type = "sentry";
        object.position = {x, kStrip};
        // The definition is stored without a fixed type, so it has to be exactly the type the
        // "sentry" entry works with.
        object.def = Sentry::Def{angle, firstShot};
        const LevelObjectRegistry::Site site{fx.scene(), holder, round, content, *content.art};
        engine::GameObject* built = LevelObjectRegistry::Standard().Build(site, object);
        // A failed EXPECT does not leave the function, so the null case still has to be handled on
        // the next line.
        EXPECT_NE(built, nullptr);
        return built != nullptr ? built->GetComponent<Sentry>() : nullptr;
    }
    // Steps until the turret's beam is on; false if it never comes.
    bool UntilBeam(const Sentry* sentry, int frames = 60 * 3) {
        return fx.StepUntil([sentry] { return sentry->isBeaming(); }, frames);
    }
    // Health lost by `rider` from now until the beam now burning ends.
    std::vector<float> HitsUntilBeamEnds(const Sentry* sentry, const BikeControllerAbstract* rider) {
        // Needs a beam that is already burning; otherwise the loop does not run and the list stays
        // empty. Health is compared frame by frame, so two hits within one frame would show as a
        // single larger one.
        std::vector<float> hits;
        float last = rider->currentHealth;
        while (sentry->isBeaming()) {
            fx.Step(1);
            if (rider->currentHealth < last) hits.push_back(last - rider->currentHealth);
            last = rider->currentHealth;
        }
        return hits;
    }

    // Null means that the next turret gets a fresh holder.
    engine::GameObject* holder = nullptr;
};

// A hit is its damage, or half again as much on the rider's rare critical hit (the random
// draws before it depend on everything the level sets up).
void ExpectHit(float lost, float damage) {
    // For a damage of 22 this accepts a loss of 22 or 33, and nothing in between.
    EXPECT_TRUE(std::fabs(lost - damage) < 1e-3f || std::fabs(lost - 1.5f * damage) < 1e-3f)
        << "lost " << lost << ", expected " << damage;
}

}  // namespace

TEST_F(SentryTest, TheBeamStopsAtTheFirstGroundAndHurtsOnlyRidersInFrontOfIt) {
    struct Case {
        const char* what;
        bool slope;
        bool playerHurt;
    };
    for (const Case c : {Case{"open track", false, true}, Case{"a slope between", true, false}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* hill = nullptr;
        // The slope rises 1.5 over 1.5 units, one up for one along. A beam 0.55 above the strip
        // therefore meets it at x 4.55, and the expected reach is that point less the position of
        // the tip.
        if (c.slope) hill = Slope({{4.0f, kStrip}, {5.5f, kStrip + 1.5f}, {7.0f, kStrip}});
        BotController* bot = PlaceBot(0, 2.5f);  // before the slope: hurt in both cases
        PlacePlayer(10.0f);
        Sentry* sentry = Place(0.0f, 0.0f);
        ASSERT_TRUE(UntilBeam(sentry));
        fx.Step(6);
        EXPECT_LT(bot->currentHealth, 1000.0f);
        // Compares two truth values, so the same line demands a hit on the open track and none
        // behind the slope.
        EXPECT_EQ(player->currentHealth < 1000.0f, c.playerHurt);
        if (c.slope) {
            // The beam meets the slope where it rises through the beam's height.
            EXPECT_NEAR(sentry->beamReach(), 4.0f + 0.55f - sentry->tip->position().x, 0.1f);
        } else {
            EXPECT_FLOAT_EQ(sentry->beamReach(), sentry->beamLength);
        }
        holder->SetActive(false);  // the turret goes, for the next case
        holder = nullptr;
        if (hill != nullptr) fx.scene().Destroy(hill);
        fx.Step(1);
    }
}

TEST_F(SentryTest, ItsDamageGrowsWithTheLevelAndBotsTakeAThirdButNoLessThanTheFloor) {
    struct Case {
        int level;
        float player;
        float bot;
    };
    // The player's figures follow 10 + 1.2 per level: 11.2, 22 and 34. A third of these is about
    // 3.7, 7.3 and 11.3, so bots take the floor of 10 in the first two cases and the real third
    // only at level 20.
    for (const Case c : {Case{1, 11.2f, 10.0f}, Case{10, 22.0f, 10.0f}, Case{20, 34.0f, 34.0f / 3.0f}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level, 1);
        BotController* bot = PlaceBot(0, 3.0f);
        PlacePlayer(6.0f);
        Sentry* sentry = Place(0.0f, 0.0f);
        ASSERT_TRUE(UntilBeam(sentry));
        // Two frames are much shorter than the tenth of a second between hits, so the loss read
        // below is that of one hit.
        fx.Step(2);
        ExpectHit(1000.0f - player->currentHealth, c.player);
        ExpectHit(1000.0f - bot->currentHealth, c.bot);
        holder->SetActive(false);
        holder = nullptr;
    }
}

TEST_F(SentryTest, ARiderInTheBeamIsHurtAboutEveryTenthOfASecondForTwoSeconds) {
    PlacePlayer(6.0f);
    Sentry* sentry = Place(0.0f, 0.0f);
    ASSERT_TRUE(UntilBeam(sentry));
    const std::vector<float> hits = HitsUntilBeamEnds(sentry, player);
    // Two seconds at one hit per tenth make about 20. The range leaves room for rounding to whole
    // frames and for a hit right at the start.
    EXPECT_GE(hits.size(), 16u);
    EXPECT_LE(hits.size(), 21u);
}

TEST_F(SentryTest, ItFiresOnItsOwnScheduleFromTheFirstFrame) {
    const SentryTuning& tuning = fx.world().content().projectiles.sentry;
    Sentry* sentry = Place(0.0f, 180.0f);
    fx.Step(1);
    EXPECT_GT(sentry->chargeTimer, 0.0f) << "charging at once";
    EXPECT_FALSE(sentry->isBeaming());
    EXPECT_TRUE(sentry->lightPS->isEmitting());
    // Charge, beam, rest, and round again.
    int frames = 0;
    // The comma expression counts a frame whenever the condition is asked and then returns the
    // state of the beam, so the count over 60 gives seconds. The tolerance of 0.05 s is three
    // frames, which covers the step already taken above.
    fx.StepUntil([&] { return ++frames, sentry->isBeaming(); });
    EXPECT_NEAR(frames / 60.0f, tuning.chargeTime, 0.05f);
    frames = 0;
    fx.StepUntil([&] { return ++frames, !sentry->isBeaming(); });
    EXPECT_NEAR(frames / 60.0f, tuning.beamTime, 0.05f);
    EXPECT_FALSE(sentry->collider->activeSelf());
    frames = 0;
    // The rest has no flag of its own: it lasts until the charge timer runs again.
    fx.StepUntil([&] { return ++frames, sentry->chargeTimer > 0.0f; });
    EXPECT_NEAR(frames / 60.0f, tuning.delay, 0.05f);
}

TEST_F(SentryTest, BotsSeeTheBeamAsALaserTrapOnlyWhileItBurns) {
    Sentry* sentry = Place(0.0f, 0.0f, 0.5f);
    fx.Step(1);
    EXPECT_FALSE(sentry->collider->activeInHierarchy());
    EXPECT_EQ(sentry->collider->tag, "LaserTrap");
    ASSERT_TRUE(UntilBeam(sentry));
    fx.Step(1);
    EXPECT_TRUE(sentry->collider->activeInHierarchy());
    EXPECT_TRUE(sentry->lr->isActiveAndEnabled());
    // Its level closes mid-beam: nothing of the shot stays up for the next time it shows.
    holder->SetActive(false);
    // No step is taken between switching on and the checks, so the switch itself has to clear the
    // shot; a later frame would be too late.
    holder->SetActive(true);
    EXPECT_FALSE(sentry->collider->activeInHierarchy());
    EXPECT_FALSE(sentry->lr->enabled());
    EXPECT_FALSE(sentry->isBeaming());
}

TEST_F(SentryTest, WithSoundEffectsOffItIsSilentButStillHurts) {
    ASSERT_NE(SettingPanel::Instance, nullptr);
    // The setting belongs to a shared panel, so it is turned off before the turret starts charging
    // and back on further down.
    SettingPanel::Instance->isSFXEnabled = false;
    PlacePlayer(5.0f);
    const int charges = fx.audio().CountPlays("sentryCharge");
    const int beams = fx.audio().CountPlays("sentryBeam");
    Sentry* sentry = Place(0.0f, 0.0f);
    ASSERT_TRUE(UntilBeam(sentry));
    fx.Step(3);
    EXPECT_LT(player->currentHealth, 1000.0f);
    EXPECT_EQ(fx.audio().CountPlays("sentryCharge"), charges);
    EXPECT_EQ(fx.audio().CountPlays("sentryBeam"), beams);
    SettingPanel::Instance->isSFXEnabled = true;
    // The silent beam has to end first, or the next wait would return at once with it still
    // burning. That wait is longer than usual because it spans the rest as well as the charge.
    fx.StepUntil([&] { return !sentry->isBeaming(); });
    ASSERT_TRUE(UntilBeam(sentry, 60 * 5));
    EXPECT_EQ(fx.audio().CountPlays("sentryCharge"), charges + 1);
    EXPECT_EQ(fx.audio().CountPlays("sentryBeam"), beams + 1);
}

TEST(SentryLevelObject, ALevelPlacesTurretsByNameWithTheirOwnFields) {
    // Wraps one object in the smallest level that parses, so an error can only come from that
    // object.
    const auto parse = [](const std::string& object) {
        const std::string text =
            R"({"name": "x", "rounds": [{"goal": 50, "ground": [{"points": [[-30,0],[80,0]]}], "objects": [)" +
            object + "]}]}";
        return engine::ParseJson<LevelData>(text, "levels/test.json", [](const engine::JsonReader& r) {
            return LevelLoader::Parse(r, LevelObjectRegistry::Standard());
        });
    };
    const auto good = parse(R"({"type": "sentry", "x": 20, "y": 3, "angle": 200, "time": 1.5})");
    ASSERT_TRUE(good.ok()) << good.error().ToString();
    const LevelData::Object& placed = good.value().rounds[0].objects[0];
    // Casting through a pointer gives null for a wrong type instead of throwing, so the next line
    // checks the stored type as well.
    const Sentry::Def* def = std::any_cast<Sentry::Def>(&placed.def);
    ASSERT_NE(def, nullptr);
    EXPECT_FLOAT_EQ(def->angle, 200.0f);
    EXPECT_FLOAT_EQ(def->time, 1.5f);
    // A misspelt key must be an error, not silently ignored, since the turret would otherwise get
    // a default angle. The error gives the path of the wrong key and names the right one.
    const auto typo = parse(R"({"type": "sentry", "x": 20, "y": 3, "angel": 200})");
    ASSERT_FALSE(typo.ok());
    EXPECT_EQ(typo.error().jsonPath, "rounds[0].objects[0].angel");
    EXPECT_NE(typo.error().reason.find("\"angle\""), std::string::npos) << typo.error().ToString();
    const auto late = parse(R"({"type": "sentry", "x": 20, "y": 3, "time": -1})");
    ASSERT_FALSE(late.ok());
    EXPECT_EQ(late.error().jsonPath, "rounds[0].objects[0].time");
}
