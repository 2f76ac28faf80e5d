#pragma once

namespace engine {

// What the render system put into its last frame, whether or not a renderer drew it.
struct RenderStats {
    int registered = 0;  // enabled drawables
    int drawn = 0;       // asked to draw
    int culled = 0;      // out of view
    int hidden = 0;      // in a hidden RenderGroup
    int overlays = 0;
    int triangles = 0;
    int vertices = 0;
    int texts = 0;
    int triangleRuns = 0;  // submissions a renderer will get (SDL_RenderGeometry calls)
};

}  // namespace engine
