#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Affine2.hpp"
#include "engine/core/Color.hpp"
#include "engine/render/Bounds2.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/RenderSpace.hpp"
#include "engine/render/Shape.hpp"
#include "engine/render/StrokeStyle.hpp"
#include "engine/render/Tessellator.hpp"
#include "engine/render/TextStyle.hpp"

namespace engine {

class Camera;
class Renderer;
class Sprite;

// One frame's drawing, in paint order: a single reused vertex and index buffer cut into
// as few triangle runs as possible, with text items and space changes in between. The
// render system fills it from the sorted drawables and the canvas overlays, then
// submits it; after the first frames nothing here allocates.
//
// Drawables that build geometry every frame (lines, particles, trails) either use the
// Add helpers or write into mesh() directly, numbering vertices from mesh().NextIndex().
class DrawList {
public:
    struct Command {
        enum class Kind { Triangles, Text };
        Kind kind = Kind::Triangles;
        RenderSpace space = RenderSpace::World;
        int vertexStart = 0;
        int vertexCount = 0;
        int indexStart = 0;
        int indexCount = 0;
        int textStart = 0;
        int textLength = 0;
        Vector2 position;
        TextStyle style;
        // Only what falls inside `clip` (in the command's space) is drawn.
        bool hasClip = false;
        RectF clip;
    };

    DrawList();

    void Clear();
    void SetSpace(RenderSpace space);
    RenderSpace space() const { return space_; }
    // Units per pixel at the reference resolution in the current space, so per-frame
    // shapes get curves and soft edges of the right fineness.
    void SetPixelSize(float units);
    // Limits what follows to `rect` (units of the current space) until cleared with
    // nullptr; scroll views clip their content this way. A space change keeps the clip.
    void SetClip(const RectF* rect);
    bool hasClip() const { return hasClip_; }
    float pixelSize() const { return tessellator_.pixelSize(); }

    Mesh& mesh() { return mesh_; }
    const Mesh& mesh() const { return mesh_; }
    Tessellator& tessellator() { return tessellator_; }

    // A prebuilt mesh (a sprite's) through `m`, colours multiplied by `tint`.
    void AddMesh(const Mesh& mesh, const Affine2& m, Color tint = Color::White());
    // A sprite's mesh; of a sprite cut into pieces, only the pieces inside the view box.
    void AddSprite(const Sprite& sprite, const Affine2& m, Color tint = Color::White());
    // The box (units of the current space) outside which whole pieces of sprites may be
    // left out; nullptr draws every piece. Cleared by Clear.
    void SetView(const Bounds2* box);
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    // Corners in order around the quad.
    void AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);
    void AddLine(Vector2 a, Vector2 b, float width, Color color, LineCap cap = LineCap::Butt);
    void AddPolyline(std::span<const Vector2> points, const StrokeStyle& style);
    void AddCircle(Vector2 center, float radius, Color color);
    // Tessellated now, with this space's feather: fine for a few shapes per frame.
    void AddShape(const Shape& shape);
    // The text is copied, so a temporary string may be passed.
    void AddText(std::string_view text, Vector2 position, const TextStyle& style);

    // Closes the open triangle run; done before the commands are read.
    void Finish();
    const std::vector<Command>& commands() const { return commands_; }
    std::string_view TextOf(const Command& command) const {
        return std::string_view(text_).substr(static_cast<size_t>(command.textStart),
                                              static_cast<size_t>(command.textLength));
    }
    // Draws every command; world commands need `camera` and are skipped without one.
    void Submit(Renderer& renderer, const Camera* camera);

    int triangleCount() const { return mesh_.triangleCount(); }
    int vertexCount() const { return static_cast<int>(mesh_.vertices.size()); }
    int textCount() const { return textCount_; }

private:
    void CloseRun();
    void AddMeshPart(const Mesh& mesh, int vertexStart, int vertexCount, int indexStart, int indexCount,
                     const Affine2& m, uint32_t tint8);

    Mesh mesh_;
    Tessellator tessellator_;
    std::vector<Command> commands_;
    std::vector<Vector2> scratch_;
    std::string text_;
    RenderSpace space_ = RenderSpace::World;
    bool hasClip_ = false;
    RectF clip_;
    bool hasView_ = false;
    Bounds2 view_;
    int runVertexStart_ = 0;
    int runIndexStart_ = 0;
    int textCount_ = 0;
};

}  // namespace engine
