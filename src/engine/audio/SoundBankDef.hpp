#pragma once

#include <string>
#include <vector>

#include "engine/audio/MusicDef.hpp"
#include "engine/audio/SoundDef.hpp"
#include "engine/content/FieldTable.hpp"

namespace engine {

// Everything a sound file defines, checked and resolved, before synthesis.
struct SoundBankDef {
    struct NamedSound {
        std::string name;
        SoundDef sound;
    };
    struct NamedMusic {
        std::string name;
        MusicDef music;
    };
    struct NamedGroup {
        std::string name;
        std::vector<std::string> clips;
    };

    std::vector<NamedSound> sounds;
    std::vector<NamedMusic> music;
    std::vector<NamedGroup> groups;

    // The keys of the file's top level; SoundBankReader reads each.
    static const FieldTable<SoundBankDef>& Fields();
};

}  // namespace engine
