/*
 * Holds two games in one process and checks who owns each published Instance as they come and go.
 * One table pairs the current Instance of a class with the object a given game would publish, and
 * the same walk over it is repeated after each change of owner. The order of lifetimes matters:
 * the second game is built and ended inside the life of the first. The surviving game then runs a
 * race whose report must equal that of a game built after both are gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/AnalyticsManager.hpp"
#include "game/app/MasterControl.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/HazardLog.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/BackGroundManager.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/profile/BoosterManager.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/profile/EquipmentData.hpp"
#include "game/riders/AIManager.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/ControlsPanel.hpp"
#include "game/ui/FinishEndlessPanel.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/LevelSelectPanel.hpp"
#include "game/ui/LoadingPanel.hpp"
#include "game/ui/MenuController.hpp"
#include "game/ui/MessagePanel.hpp"
#include "game/ui/OptionPanel.hpp"
#include "game/ui/PanelManager.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/QuitPanel.hpp"
#include "game/ui/RatePanel.hpp"
#include "game/ui/SelectCountryPanel.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/UIChangeName.hpp"
#include "game/ui/UINoInternetPanel.hpp"
#include "game/ui/UISelectAvatar.hpp"
#include "game/ui/WarmUpPanel.hpp"
#include "platform/Vibration.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

// Every class a game publishes: what its Instance is now, and which object a given
// game would publish for it.
struct PublishedClass {
    // Has to be the qualified name as the log writes it, since the test searches the warnings for
    // "live <name> publishes".
    std::string name;
    // A function rather than a stored pointer, because Instance changes while the table lives on.
    std::function<const void*()> current;
    // Looks in the fixture that is passed in, so the answer does not depend on which game owns
    // Instance.
    std::function<const void*(GameFixture&)> of;
};

// Serves classes in namespace game that can be found in the scene by type; anything else needs its
// own row. Both sides go through T* before becoming void*, so equal objects give equal addresses.
template <class T>
PublishedClass Managed(const char* name) {
    return {std::string("game::") + name, [] { return static_cast<const void*>(T::Instance.get()); },
            [](GameFixture& fx) { return static_cast<const void*>(fx.scene().FindObjectOfType<T>(true)); }};
}

// Built on the first call and shared afterwards. A class that starts to publish an Instance needs
// a row here, or the warning total in the test no longer matches.
const std::vector<PublishedClass>& Everything() {
    static const std::vector<PublishedClass> all = {
        {"engine::SettingsStore",
         [] { return static_cast<const void*>(engine::SettingsStore::Instance.get()); },
         [](GameFixture& fx) { return static_cast<const void*>(&fx.store()); }},
        {"platform::Vibration", [] { return static_cast<const void*>(platform::Vibration::Instance.get()); },
         [](GameFixture& fx) {
             // The cast to Vibration must come before the one to void*: a base part can lie at
             // another address than the whole object, and void* comparison adjusts nothing.
             return static_cast<const void*>(static_cast<platform::Vibration*>(&fx.vibration()));
         }},
        Managed<GameController>("GameController"),
        // The controller answers the riders as their race, a second publication.
        {"game::RaceHost", [] { return static_cast<const void*>(RaceHost::Instance.get()); },
         [](GameFixture& fx) {
             // Again the base pointer is taken first, to compare with what RaceHost::Instance
             // holds. A null search result stays null through the cast, so the presence check
             // still catches it.
             return static_cast<const void*>(
                 static_cast<RaceHost*>(fx.scene().FindObjectOfType<GameController>(true)));
         }},
        Managed<Controller>("Controller"),
        Managed<BackGroundManager>("BackGroundManager"),
        Managed<PlayerController>("PlayerController"),
        Managed<CameraFlow>("CameraFlow"),
        Managed<AIManager>("AIManager"),
        Managed<GameUI>("GameUI"),
        Managed<CoinManager>("CoinManager"),
        Managed<BoosterManager>("BoosterManager"),
        Managed<EquipmentData>("EquipmentData"),
        Managed<WeaponManager>("WeaponManager"),
        Managed<BulletManager>("BulletManager"),
        Managed<EffectManager>("EffectManager"),
        Managed<HazardLog>("HazardLog"),
        Managed<SoundManager>("SoundManager"),
        Managed<AnalyticsManager>("AnalyticsManager"),
        Managed<MasterControl>("MasterControl"),
        Managed<BackButtonController>("BackButtonController"),
        Managed<WarmUpPanel>("WarmUpPanel"),
        Managed<LoadingPanel>("LoadingPanel"),
        Managed<RatePanel>("RatePanel"),
        Managed<FinishEndlessPanel>("FinishEndlessPanel"),
        Managed<LevelSelectPanel>("LevelSelectPanel"),
        Managed<MessagePanel>("MessagePanel"),
        Managed<SettingPanel>("SettingPanel"),
        Managed<PanelManager>("PanelManager"),
        Managed<MenuController>("MenuController"),
        Managed<Home>("Home"),
        Managed<PausePanel>("PausePanel"),
        Managed<OptionPanel>("OptionPanel"),
        Managed<ControlsPanel>("ControlsPanel"),
        Managed<UIChangeName>("UIChangeName"),
        Managed<QuitPanel>("QuitPanel"),
        Managed<UINoInternetPanel>("UINoInternetPanel"),
        Managed<SelectCountryPanel>("SelectCountryPanel"),
        Managed<UISelectAvatar>("UISelectAvatar"),
    };
    return all;
}

void ExpectAllPublishedBy(GameFixture& fx, const std::string& when) {
    for (const PublishedClass& c : Everything()) {
        // Without this check a class absent from the game and also unpublished would compare null
        // with null and pass. ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(c.of(fx), nullptr) << c.name << " is not in the game";
        EXPECT_EQ(c.current(), c.of(fx)) << c.name << " " << when;
    }
}

GameFixture::Options RaceOnLevel1() {
    GameFixture::Options o;
    // A fixed seed lets two separate games run the same race.
    o.seed = 5;
    o.startLevel = 1;
    o.autoplay = true;
    return o;
}

// 60 * 60 * 8 = 28,800 frames, which is eight minutes at sixty frames a second.
constexpr int64_t kRaceFrames = 60LL * 60 * 8;

}  // namespace

// A tool or a test may hold two games at once; the newer one owns every Instance while
// it lives, and when it ends the older one gets all of them back, whole.
TEST(TwoGamesInOneProcess, TheNewerOwnsEveryInstanceAndTheOlderRacesOnWhenItEnds) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be replaced before the test
    // returns.
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning && line.find("second live") != std::string_view::npos)
            warnings.emplace_back(line);
    });

    auto a = std::make_unique<GameFixture>(RaceOnLevel1());
    ExpectAllPublishedBy(*a, "after the first game is built");
    // One game alone gives no such warning, so those counted below come from building the second.
    EXPECT_TRUE(warnings.empty());

    auto b = std::make_unique<GameFixture>(RaceOnLevel1());
    ExpectAllPublishedBy(*b, "while the second game lives");
    for (const PublishedClass& c : Everything()) {
        int named = 0;
        // Adds 1 for each matching line. The words around the name keep it from matching a longer
        // class name that starts the same way.
        for (const std::string& w : warnings)
            named += w.find("live " + c.name + " publishes") != std::string::npos;
        EXPECT_EQ(named, 1) << c.name;
    }
    // With one warning per row already checked, an equal total means no class outside the table
    // warned.
    EXPECT_EQ(warnings.size(), Everything().size());
    engine::Log::SetSink({});

    b.reset();
    ExpectAllPublishedBy(*a, "after the second game ended");
    // The level, seed and frame arguments must stay the same as in the later run, or the reports
    // could differ for that reason alone.
    const RunReport survivor = RaceRunner::Run(a->world(), 1, 5, kRaceFrames);

    // Ends the first game before the last one is built, so that one really is alone.
    a.reset();
    for (const PublishedClass& c : Everything()) EXPECT_EQ(c.current(), nullptr) << c.name;

    // The survivor's race is the race a game alone in the process runs.
    GameFixture alone(RaceOnLevel1());
    const RunReport expected = RaceRunner::Run(alone.world(), 1, 5, kRaceFrames);
    // Two races that both ran out of frames might also agree, so the reference race has to reach a
    // real outcome.
    EXPECT_NE(expected.outcome, "timeout");
    EXPECT_EQ(survivor.ToJson(), expected.ToJson());
}
