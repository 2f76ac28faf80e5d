/*
 * Gathers a frame's geometry into one shared vertex and index buffer and replays it as an ordered
 * list of commands. New geometry joins an open run, which a change of space or clip, a text item
 * or Finish closes into a triangle command stamped with the space and clip in force until then.
 * Text gets a command of its own, its characters appended to one shared string. Submit closes the
 * last run, then walks the commands in order, changing the renderer's view and clip only where
 * they differ from those last set. Clear has to come before the next frame is filled, or the old
 * commands would be drawn again.
 */
#include "engine/render/DrawList.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

namespace {

// Multiplies the four 8-bit channels separately, with 255 standing for 1. The added 127 rounds to
// nearest: 128 times 127 is 16256, which gives 64 where plain division would give 63.
uint32_t Tint(uint32_t rgba, uint32_t tint) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = (rgba >> shift) & 0xFFu;
        const uint32_t t = (tint >> shift) & 0xFFu;
        out |= ((c * t + 127u) / 255u) << shift;
    }
    return out;
}

}  // namespace

DrawList::DrawList() {
    mesh_.vertices.reserve(4096);
    mesh_.indices.reserve(8192);
    commands_.reserve(64);
}

// The tessellator's pixel size is not reset, so it carries over until SetPixelSize is called
// again.
void DrawList::Clear() {
    mesh_.Clear();
    commands_.clear();
    text_.clear();
    space_ = RenderSpace::World;
    hasClip_ = false;
    clip_ = {};
    hasView_ = false;
    runVertexStart_ = 0;
    runIndexStart_ = 0;
    textCount_ = 0;
}

// Has to run before space_ or the clip changes, because the command copies their current values. A
// run without new indices records no command.
void DrawList::CloseRun() {
    const int vertexEnd = static_cast<int>(mesh_.vertices.size());
    const int indexEnd = static_cast<int>(mesh_.indices.size());
    if (indexEnd > runIndexStart_) {
        Command c;
        c.kind = Command::Kind::Triangles;
        c.space = space_;
        c.vertexStart = runVertexStart_;
        c.vertexCount = vertexEnd - runVertexStart_;
        c.indexStart = runIndexStart_;
        c.indexCount = indexEnd - runIndexStart_;
        c.hasClip = hasClip_;
        c.clip = clip_;
        commands_.push_back(c);
    }
    runVertexStart_ = vertexEnd;
    runIndexStart_ = indexEnd;
    // Each run is submitted with a vertex span of its own, so numbering restarts here: with 100
    // vertices stored, the next one gets index 0.
    mesh_.indexBase = vertexEnd;
}

void DrawList::SetSpace(RenderSpace space) {
    // Setting the same space again leaves the run open, so neighbouring drawables share one
    // command.
    if (space == space_) return;
    CloseRun();
    space_ = space;
}

void DrawList::SetPixelSize(float units) { tessellator_.SetPixelSize(units); }

void DrawList::SetClip(const RectF* rect) {
    const bool has = rect != nullptr;
    if (has == hasClip_ && (!has || *rect == clip_)) return;
    CloseRun();
    hasClip_ = has;
    clip_ = has ? *rect : RectF{};
}

void DrawList::AddMesh(const Mesh& mesh, const Affine2& m, Color tint) {
    AddMeshPart(mesh, 0, static_cast<int>(mesh.vertices.size()), 0, static_cast<int>(mesh.indices.size()), m,
                tint.ToRGBA8());
}

void DrawList::AddSprite(const Sprite& sprite, const Affine2& m, Color tint) {
    const std::span<const Sprite::Piece> pieces = sprite.pieces();
    if (!hasView_ || pieces.empty()) {
        AddMesh(sprite.mesh(), m, tint);
        return;
    }
    const uint32_t tint8 = tint.ToRGBA8();
    for (const Sprite::Piece& p : pieces) {
        // The piece's box goes through the same matrix as its vertices, which puts it in the units
        // of view_.
        if (!p.bounds.Transformed(m).Intersects(view_)) continue;
        AddMeshPart(sprite.mesh(), p.vertexStart, p.vertexCount, p.indexStart, p.indexCount, m, tint8);
    }
}

void DrawList::SetView(const Bounds2* box) {
    hasView_ = box != nullptr;
    // The box is copied, so the caller's need not outlive the call.
    if (hasView_) view_ = *box;
}

void DrawList::AddMeshPart(const Mesh& mesh, int vertexStart, int vertexCount, int indexStart, int indexCount,
                           const Affine2& m, uint32_t tint8) {
    // The hottest loop of a frame: grow once, then write through plain pointers.
    const int base = mesh_.NextIndex() - vertexStart;
    const size_t outVertex = mesh_.vertices.size();
    const size_t outIndex = mesh_.indices.size();
    mesh_.vertices.resize(outVertex + static_cast<size_t>(vertexCount));
    mesh_.indices.resize(outIndex + static_cast<size_t>(indexCount));
    // Pointers are taken after both resizes, which may move the buffers; the old sizes and
    // NextIndex are read before, while they still mark where the new data begins.
    const Vertex* in = mesh.vertices.data() + vertexStart;
    Vertex* out = mesh_.vertices.data() + outVertex;
    // Multiplying by 255 and dividing by 255 changes nothing, so an opaque white tint skips the
    // channel arithmetic.
    if (tint8 == 0xFFFFFFFFu) {
        for (int i = 0; i < vertexCount; ++i) {
            out[i] = {m.a * in[i].x + m.c * in[i].y + m.tx, m.b * in[i].x + m.d * in[i].y + m.ty, in[i].rgba};
        }
    } else {
        for (int i = 0; i < vertexCount; ++i) {
            out[i] = {m.a * in[i].x + m.c * in[i].y + m.tx, m.b * in[i].x + m.d * in[i].y + m.ty,
                      Tint(in[i].rgba, tint8)};
        }
    }
    const int* src = mesh.indices.data() + indexStart;
    int* dst = mesh_.indices.data() + outIndex;
    // Source indices count from the source mesh's first vertex, not the piece's. For a piece
    // starting at vertex 40, added when the run holds 10 vertices, base is -30 and source index 42
    // becomes 12.
    for (int i = 0; i < indexCount; ++i) dst[i] = base + src[i];
}

void DrawList::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const uint32_t rgba = color.ToRGBA8();
    const int base = mesh_.NextIndex();
    mesh_.vertices.push_back({a.x, a.y, rgba});
    mesh_.vertices.push_back({b.x, b.y, rgba});
    mesh_.vertices.push_back({c.x, c.y, rgba});
    mesh_.PushTriangle(base, base + 1, base + 2);
}

void DrawList::AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    const uint32_t rgba = color.ToRGBA8();
    const int base = mesh_.NextIndex();
    mesh_.vertices.push_back({a.x, a.y, rgba});
    mesh_.vertices.push_back({b.x, b.y, rgba});
    mesh_.vertices.push_back({c.x, c.y, rgba});
    mesh_.vertices.push_back({d.x, d.y, rgba});
    // The quad is split along the diagonal from a to c, which lies inside any convex quad.
    mesh_.PushTriangle(base, base + 1, base + 2);
    mesh_.PushTriangle(base, base + 2, base + 3);
}

void DrawList::AddLine(Vector2 a, Vector2 b, float width, Color color, LineCap cap) {
    scratch_.clear();
    scratch_.push_back(a);
    scratch_.push_back(b);
    StrokeStyle style(width, color, cap);
    style.feather = tessellator_.featherWidth();
    tessellator_.Stroke(mesh_, scratch_, style);
}

// The style passes through unchanged, so the caller sets its feather; AddLine fills it in from the
// tessellator.
void DrawList::AddPolyline(std::span<const Vector2> points, const StrokeStyle& style) {
    tessellator_.Stroke(mesh_, points, style);
}

void DrawList::AddCircle(Vector2 center, float radius, Color color) {
    Shape s;
    s.type = ShapeType::Circle;
    s.center = center;
    s.radius = radius;
    s.style = ShapeStyle::Filled(color);
    tessellator_.AddShape(mesh_, s);
}

void DrawList::AddShape(const Shape& shape) { tessellator_.AddShape(mesh_, shape); }

void DrawList::AddText(std::string_view text, Vector2 position, const TextStyle& style) {
    if (text.empty()) return;
    // Closing the run keeps paint order: triangles added earlier stay under the text, later ones
    // go over it.
    CloseRun();
    Command c;
    c.kind = Command::Kind::Text;
    c.space = space_;
    // An offset is kept, not a pointer, because text_ may move as it grows.
    c.textStart = static_cast<int>(text_.size());
    c.textLength = static_cast<int>(text.size());
    c.position = position;
    c.style = style;
    c.hasClip = hasClip_;
    c.clip = clip_;
    text_.append(text);
    commands_.push_back(c);
    ++textCount_;
}

void DrawList::Finish() { CloseRun(); }

void DrawList::Submit(Renderer& renderer, const Camera* camera) {
    // Until this call the last run has no command and would not be drawn.
    Finish();
    bool haveView = false;
    RenderSpace current = RenderSpace::World;
    bool clipped = false;
    RectF clip;
    for (const Command& c : commands_) {
        if (c.space == RenderSpace::World && camera == nullptr) continue;
        if (c.hasClip && (c.clip.w <= 0.0f || c.clip.h <= 0.0f)) continue;
        // haveView makes the first drawn command set its view even if its space equals the initial
        // value of current.
        const bool viewChanged = !haveView || c.space != current;
        if (viewChanged) {
            if (c.space == RenderSpace::World) {
                renderer.SetWorldView(*camera);
            } else {
                renderer.SetCanvasView();
            }
            current = c.space;
            haveView = true;
        }
        // The clip is mapped through the view, so a new view needs it set again.
        if ((viewChanged && c.hasClip) || c.hasClip != clipped || (c.hasClip && !(c.clip == clip))) {
            renderer.SetClip(c.hasClip ? &c.clip : nullptr);
            clipped = c.hasClip;
            clip = c.clip;
        }
        if (c.kind == Command::Kind::Text) {
            renderer.DrawText(TextOf(c), c.position, c.style);
        } else {
            renderer.DrawTriangles(
                std::span<const Vertex>(mesh_.vertices.data() + c.vertexStart,
                                        static_cast<size_t>(c.vertexCount)),
                std::span<const int>(mesh_.indices.data() + c.indexStart, static_cast<size_t>(c.indexCount)));
        }
    }
    // Leaves no clip behind for whatever is drawn after this list.
    if (clipped) renderer.SetClip(nullptr);
}

}  // namespace engine
