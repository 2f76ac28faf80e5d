#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/TextStyle.hpp"

namespace engine {

// What a graphic hands its canvas: triangles and texts in layout coordinates (canvas
// units, before any tween scale or offset), built once per change.
struct GraphicMesh {
    struct Text {
        std::string text;
        Vector2 position;
        TextStyle style;
    };
    Mesh mesh;
    std::vector<Text> texts;
    int textCount = 0;  // texts[0..textCount) are in use; the rest keep their buffers

    void Clear() {
        mesh.Clear();
        textCount = 0;
    }
    void AddText(std::string_view text, Vector2 position, const TextStyle& style) {
        if (textCount == static_cast<int>(texts.size())) texts.emplace_back();
        Text& t = texts[static_cast<size_t>(textCount++)];
        t.text.assign(text.data(), text.size());
        t.position = position;
        t.style = style;
    }
};

}  // namespace engine
