/*
 * Stands in for a real renderer by counting triangles and, while isRecording is on, keeping a
 * frame's geometry and texts in output pixels. OnBeginFrame empties the records, the draw calls
 * fill them and OnPresent saves the counters, so a presented frame stays readable until the next
 * begins.
 */
#include "engine/render/NullRenderer.hpp"

#include <algorithm>

namespace engine {

Vector2 NullRenderer::EstimateText(std::string_view text, float size) {
    int longest = 0;
    int current = 0;
    int lines = text.empty() ? 0 : 1;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes belong to the previous character.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) longest = std::max(longest, ++current);
    }
    // "Hi\nyou" at size 10 has a longest line of 3 characters and 2 lines, giving 18 by 24.
    return {0.6f * size * static_cast<float>(longest), 1.2f * size * static_cast<float>(lines)};
}

RenderStatus NullRenderer::Screenshot(const std::string& path) {
    return RenderStatus::Error("no screenshot of " + path + ": the headless renderer draws no pixels");
}

void NullRenderer::OnBeginFrame(Color clearColor) {
    vertices_.clear();
    indices_.clear();
    texts_.clear();
    clears_.clear();
    if (isRecording) clears_.push_back(clearColor);
}

void NullRenderer::OnDrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    // The running total grows even when nothing is recorded.
    totalTriangles_ += static_cast<int64_t>(indices.size() / 3);
    if (!isRecording) return;
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex& v : vertices) {
        const Vector2 p = view().Apply({v.x, v.y});
        vertices_.push_back({p.x, p.y, v.rgba});
    }
    // Each call numbers its vertices from 0, so base shifts them to their place in the joined
    // buffer.
    for (const int i : indices) indices_.push_back(base + i);
}

void NullRenderer::OnDrawText(std::string_view text, Vector2 position, const TextStyle& style) {
    if (!isRecording) return;
    texts_.push_back({std::string(text), view().Apply(position), style.size * pixelsPerUnit(), style,
                      hasClip(), clipPixels()});
}

void NullRenderer::OnPresent() {
    lastFrame_ = counters();
    ++frames_;
}

}  // namespace engine
