#pragma once

#include <vector>

#include "engine/render/Vertex.hpp"

namespace engine {

// Indexed triangles. Indices count from `indexBase`, not from the first vertex: a frame's
// draw list keeps one buffer for the whole frame and restarts the numbering wherever a
// text item splits it into separate submissions.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    int indexBase = 0;

    // The index the next pushed vertex will be referred to by.
    int NextIndex() const { return static_cast<int>(vertices.size()) - indexBase; }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool isEmpty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
        indexBase = 0;
    }
    void PushTriangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
};

}  // namespace engine
