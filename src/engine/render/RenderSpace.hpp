#pragma once

namespace engine {

// World: camera units, y up. Canvas: the 1920 x 1080 reference, origin top left, y down.
enum class RenderSpace { World, Canvas };

}  // namespace engine
