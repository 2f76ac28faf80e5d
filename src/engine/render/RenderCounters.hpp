#pragma once

namespace engine {

// What a renderer was asked to draw since its frame began.
struct RenderCounters {
    int drawCalls = 0;  // triangle submissions; each is one SDL_RenderGeometry call
    int triangles = 0;
    int vertices = 0;
    int texts = 0;
};

}  // namespace engine
