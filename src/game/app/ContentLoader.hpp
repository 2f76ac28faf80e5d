#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/SoundBank.hpp"
#include "engine/content/JsonReader.hpp"
#include "engine/content/Result.hpp"
#include "game/app/GameContent.hpp"

namespace game {

// Reads and checks every content file the game needs. The first bad file stops the
// load with its name, the JSON path and the reason; nothing of a bad load is used.
class ContentLoader {
public:
    // `music` says when the sound bank makes its clips (SoundBank::Music): by default
    // when they are first read, which a run without speakers never does. `progress`, when
    // given, hears how much is done (0 to 1) after each file, on the loading thread.
    static engine::Result<GameContent> LoadAll(
        const std::string& contentDir, engine::SoundBank::Music music = engine::SoundBank::Music::OnDemand,
        const std::function<void(float)>& progress = {});
    // Where the announcer's recorded lines are for that content; empty when nowhere.
    static std::filesystem::path SpeechDirFor(const std::string& contentDir);

    static Config ParseDifficulty(const engine::JsonReader& root);
    static UpgradeConfig ParseUpgrades(const engine::JsonReader& root);
    static void ParseEquipment(const engine::JsonReader& root, GameContent& out);
    static GameTuning ParseTuning(const engine::JsonReader& root);
    static std::vector<GameContent::Chapter> ParseChapters(const engine::JsonReader& root);
    static std::vector<SkinSet> ParseSkins(const engine::JsonReader& root);
};

}  // namespace game
