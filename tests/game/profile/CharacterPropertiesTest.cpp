#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/store/MemorySettingsStore.hpp"
#include "game/profile/CharacterProperties.hpp"
#include "game/profile/UpgradeConfig.hpp"

using namespace game;

namespace {

class CharacterPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.Publish();
        config.listHP = {{0, 100}, {50, 130}, {80, 160}};
        config.listSpeed = {{0, 30}, {60, 35}};
        config.listDamage = {{0, 20}, {40, 27}};
        props.upgradeConfig = &config;
    }

    Equipment Piece(EquipmentType type, Properties p) {
        Equipment e;
        e.type = type;
        e.properties = p;
        return e;
    }

    engine::MemorySettingsStore store;
    UpgradeConfig config;
    CharacterProperties props;
};

}  // namespace

TEST_F(CharacterPropertiesTest, FlatBonusesWinOverPercentages) {
    props.levelOfHealth = 1;  // by level: 130
    const Equipment pct = Piece(EquipmentType::Helmet, {0, 15.0f, 0, 0, 0, 0});
    const Equipment flat = Piece(EquipmentType::Armor, {25, 15.0f, 0, 0, 0, 0});
    props.SetEquipment(pct);
    EXPECT_EQ(props.HealthByEquipment(-1), 19);  // 15 % of 130 is 19.5, cut to 19
    props.SetEquipment(flat);
    EXPECT_EQ(props.HealthByEquipment(-1), 19 + 25);
    EXPECT_EQ(props.HealthByEquipment(static_cast<int>(EquipmentType::Armor)), 19);
    EXPECT_EQ(props.healthTotal(), 130 + 44);
    EXPECT_EQ(props.GetHealthByEquipment(static_cast<int>(EquipmentType::Gloves)), 0);  // empty slot
}

TEST_F(CharacterPropertiesTest, SpeedPercentagesStayFractional) {
    props.levelOfSpeed = 1;  // 35 in the table: 3.5
    const Equipment bike = Piece(EquipmentType::Bike, {0, 0, 0, 0, 0.0f, 10.0f});
    props.SetEquipment(bike);
    EXPECT_FLOAT_EQ(props.SpeedByLevel(), 3.5f);
    EXPECT_NEAR(props.SpeedByEquipment(-1), 0.35f, 1e-5f);
    EXPECT_NEAR(props.speedTotal(), 3.85f, 1e-5f);
    EXPECT_NEAR(props.GetSpeedByEquipment(static_cast<int>(EquipmentType::Bike)), 0.35f, 1e-5f);
}

TEST_F(CharacterPropertiesTest, DamageAndLevelsFromTheProfile) {
    store.SetInt("Level_Health", 2);
    store.SetInt("Level_Damage", 1);
    store.SetInt("Level_Speed", 1);
    props.Init();
    EXPECT_EQ(props.HealthByLevel(), 160);
    EXPECT_EQ(props.DamageByLevel(), 27);
    EXPECT_FLOAT_EQ(props.SpeedByLevel(), 3.5f);
    // No catalogue in this test: every worn id finds nothing and adds nothing.
    EXPECT_EQ(props.healthTotal(), 160);
    EXPECT_EQ(props.damageTotal(), 27);
}

TEST_F(CharacterPropertiesTest, UpgradeTableRowsAndTheirEnds) {
    EXPECT_EQ(config.GetByLevel(0, 2)->value, 160);
    EXPECT_EQ(config.GetByLevel(1, 1)->value, 35);
    EXPECT_EQ(config.GetByLevel(7, 1)->value, 27);  // any other row is damage
    EXPECT_FALSE(config.GetByLevel(0, 3).has_value());
    EXPECT_EQ(config.GetMaxLevel(0), 3);
    EXPECT_EQ(config.GetByLevel(PropertiesType::Speed, 0).value, 30);
    EXPECT_THROW((void)config.GetByLevel(PropertiesType::Health, 3), std::out_of_range);
}

TEST_F(CharacterPropertiesTest, ALevelPastTheTableCountsAsTheLastRow) {
    struct Case {
        int level;
        int health;
        int damage;
        float speed;
    };
    // The tables have 3, 2 and 2 rows; a profile can hold more (edited, or from a version
    // with longer tables) or, damaged, less than nothing.
    const Case cases[] = {{2, 160, 27, 3.5f}, {3, 160, 27, 3.5f}, {21, 160, 27, 3.5f}, {-1, 100, 20, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        props.levelOfHealth = props.levelOfDamage = props.levelOfSpeed = c.level;
        EXPECT_EQ(props.healthTotal(), c.health);
        EXPECT_EQ(props.damageTotal(), c.damage);
        EXPECT_FLOAT_EQ(props.speedTotal(), c.speed);
    }
}

TEST_F(CharacterPropertiesTest, UpgradesReachedByALevelRiseFromNoneToTheLastRow) {
    struct Case {
        int level;
        int levels;
        int health;  // of 3 rows
        int speed;   // of 2 rows
    };
    // None on the first level, the last row on the last, evenly between; a game of one
    // level has nothing to buy upgrades with.
    const Case cases[] = {{1, 24, 0, 0}, {12, 24, 1, 0}, {13, 24, 1, 1}, {24, 24, 2, 1}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(config.ReachedBy(0, c.level, c.levels), c.health);
        EXPECT_EQ(config.ReachedBy(1, c.level, c.levels), c.speed);
    }
    config.StoreReachedBy(store, 24, 24);
    EXPECT_EQ(store.GetInt("Level_Health", -1), 2);
    EXPECT_EQ(store.GetInt("Level_Speed", -1), 1);
    EXPECT_EQ(store.GetInt("Level_Damage", -1), 1);
}
