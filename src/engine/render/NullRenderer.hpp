#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

// Draws nothing: headless runs, tests and benchmarks. It counts what it was given and,
// when asked to, keeps the last frame's triangles and texts (mapped to output pixels)
// so tests can check what would have been on screen.
class NullRenderer : public Renderer {
public:
    struct TextRecord {
        std::string text;
        Vector2 pixel;  // the anchor on the output
        float pixelSize = 0.0f;
        TextStyle style;
        bool hasClip = false;
        RectF clip;  // output pixels
    };

    explicit NullRenderer(SizeI output = {1920, 1080}) : output_(output) {}

    void SetOutputSize(SizeI output) { output_ = output; }
    SizeI OutputSize() const override { return output_; }
    // Monospaced guess: 0.6 em per character, 1.2 em per line.
    Vector2 MeasureText(std::string_view text, float size, bool bold) override {
        return EstimateText(text, size);
    }
    static Vector2 EstimateText(std::string_view text, float size);
    RenderStatus Screenshot(const std::string& path) override;

    bool isRecording = false;
    // The frame in progress (or the last one presented, until the next BeginFrame).
    const std::vector<Vertex>& recordedVertices() const { return vertices_; }
    const std::vector<int>& recordedIndices() const { return indices_; }
    const std::vector<TextRecord>& recordedTexts() const { return texts_; }
    const std::vector<Color>& clearColors() const { return clears_; }

    // Counters of the last presented frame, and running totals.
    const RenderCounters& lastFrame() const { return lastFrame_; }
    int64_t framesPresented() const { return frames_; }
    int64_t totalTriangles() const { return totalTriangles_; }

protected:
    void OnBeginFrame(Color clearColor) override;
    void OnDrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void OnDrawText(std::string_view text, Vector2 position, const TextStyle& style) override;
    void OnPresent() override;

private:
    SizeI output_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<TextRecord> texts_;
    std::vector<Color> clears_;
    RenderCounters lastFrame_;
    int64_t frames_ = 0;
    int64_t totalTriangles_ = 0;
};

}  // namespace engine
