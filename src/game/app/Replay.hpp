#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Result.hpp"
#include "engine/input/ActionEdge.hpp"
#include "engine/store/SettingsStore.hpp"

namespace game {

// A recorded run: what the game was started with (version, level, seed, the content and
// the profile), what the player did in every simulated frame (named actions pressed and
// released, focus, pointers on the canvas) and, once a second, a digest of the race.
// Playing it back feeds the same frames the same input and compares the digests.
//
// On disk it is a text file, one line per fact, ending in a checksum of everything
// before it, so a damaged or edited file is refused instead of played.
class Replay {
public:
    static constexpr int kFormat = 1;
    // Frames are the fixed 1/60 s frames the game simulates; a digest every 60 of them.
    static constexpr int64_t kFramesPerSecond = 60;

    struct ContentFile {
        std::string path;  // relative to the content folder, with forward slashes
        uint64_t digest = 0;
        bool operator==(const ContentFile&) const = default;
    };
    struct Event {
        enum class Kind { Action, FocusLost, FocusGained, PointerDown, PointerMove, PointerUp };
        int64_t frame = 0;  // 1 for the first simulated frame
        Kind kind = Kind::Action;
        std::string action;
        engine::ActionEdge edge = engine::ActionEdge::None;
        int pointer = 0;
        float x = 0.0f;  // canvas units (1920 x 1080)
        float y = 0.0f;
        bool operator==(const Event&) const = default;
    };
    struct Digest {
        int64_t frame = 0;
        // The race first, then the player, then every bot in the order they joined.
        std::vector<uint64_t> parts;
        bool operator==(const Digest&) const = default;
    };

    std::string version;
    int level = -1;  // as --level gave it; -1 for the usual start
    uint64_t seed = 0;
    bool autoplay = false;
    bool debugKeys = false;
    std::vector<ContentFile> content;
    std::vector<std::pair<std::string, engine::SettingsStore::Value>> profile;
    int64_t frames = 0;
    std::vector<Event> events;    // in frame order
    std::vector<Digest> digests;  // every kFramesPerSecond frames and after the last one

    std::string ToText() const;
    // `name` is only used in messages.
    static engine::Result<Replay> FromText(std::string_view text, const std::string& name);
    static engine::Result<Replay> Load(const std::string& path);
    // Empty on success, else why the file could not be written.
    std::string Save(const std::string& path) const;

    // The second a frame belongs to: frames 1 to 60 are second 1.
    static int64_t SecondOf(int64_t frame) { return (frame + kFramesPerSecond - 1) / kFramesPerSecond; }
    static uint64_t Hash(std::string_view bytes, uint64_t seed = 14695981039346656037ULL);
};

}  // namespace game
