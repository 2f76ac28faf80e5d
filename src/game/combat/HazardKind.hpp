#pragma once

namespace game {

// What hurt a rider, for the race's damage log and the level checker's table.
enum class HazardKind { Spikes = 0, Thorn, Fire, Toxic, Mud, SwingThorn, Other };

inline constexpr int kHazardKindCount = 7;

inline const char* HazardKindName(HazardKind kind) {
    switch (kind) {
    case HazardKind::Spikes:
        return "spikes";
    case HazardKind::Thorn:
        return "thorn";
    case HazardKind::Fire:
        return "fire";
    case HazardKind::Toxic:
        return "toxic";
    case HazardKind::Mud:
        return "mud";
    case HazardKind::SwingThorn:
        return "swing";
    case HazardKind::Other:
        break;
    }
    return "other";
}

}  // namespace game
