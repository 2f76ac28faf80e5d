/*
 * Reads sprites from JSON, checking keys, types and sizes on the way, and builds them through
 * SpriteBuilder. Parse handles one sprite: it sets the builder's options, then adds what ReadShape
 * returns for each entry, in file order. ReadShape picks the allowed keys by type, reads the
 * geometry and leaves the paint to ReadStyle. The text and file entry points all run Parse or
 * ParseLibrary, so both sources follow the same rules.
 */
#include "engine/render/SpriteLoader.hpp"

#include <nlohmann/json.hpp>

#include "engine/content/JsonLoad.hpp"
#include "engine/render/SpriteBuilder.hpp"

namespace engine {

namespace {

// Upper limit for sizes, itself excluded in the checks below: a radius of 999999 passes, 1000000
// does not.
constexpr float kBig = 1e6f;

Color ReadColor(const JsonReader& node) {
    const std::string text = node.Get<std::string>();
    Color c;
    if (!Color::FromHex(text.c_str(), c)) {
        node.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
    }
    return c;
}

Vector2 ReadPoint(const JsonReader& node) { return node.GetVec2<Vector2>(); }

float ReadPositive(const JsonReader& shape, std::string_view key) {
    const JsonReader field = shape.Child(key);
    const float v = field.Get<float>();
    // Checked on the field's own reader, not the shape's, so the error path points at the key that
    // holds the bad value.
    field.Check(v > 0.0f && v < kBig, "expected a positive size");
    return v;
}

ShapeStyle ReadStyle(const JsonReader& shape) {
    ShapeStyle style;
    // ShapeStyle starts out filled with white. Clearing the flag first lets a shape without "fill"
    // be told apart, which the paint check at the end relies on.
    style.hasFill = false;
    if (const auto fill = shape.OptChild("fill")) {
        style.fill = ReadColor(*fill);
        style.hasFill = true;
    }
    const auto outline = shape.OptChild("outline");
    const auto width = shape.OptChild("outlineWidth");
    // One key without the other is an error, reported at the absent one: a shape with just
    // "outline" fails at "outlineWidth".
    if (outline.has_value() != width.has_value()) {
        shape.FailAt(outline ? "outlineWidth" : "outline", "\"outline\" and \"outlineWidth\" go together");
    }
    if (outline) {
        style.outline = ReadColor(*outline);
        style.outlineWidth = ReadPositive(shape, "outlineWidth");
    }
    // An outline that was read has a positive width, so hasOutline() is true exactly when both
    // outline keys were given.
    if (!style.hasFill && !style.hasOutline()) shape.Fail("a shape needs \"fill\", \"outline\" or both");
    return style;
}

std::vector<Vector2> ReadPoints(const JsonReader& shape, std::size_t minSize) {
    const JsonReader list = shape.ReqArray("points", minSize);
    std::vector<Vector2> points;
    points.reserve(list.Size());
    for (const JsonReader& p : list.Elements()) points.push_back(ReadPoint(p));
    return points;
}

Shape ReadShape(const JsonReader& node) {
    // The names stand in the order of ShapeType's enumerators and must stay so: ReqEnum gets no
    // other pairing of name and value. A new type needs its name at the matching place and a case
    // below.
    static constexpr std::string_view kTypes[] = {"polygon", "circle",   "ellipse",
                                                  "capsule", "polyline", "roundedRect"};
    Shape s;
    s.type = node.ReqEnum<ShapeType>("type", JsonReader::Names(kTypes));
    switch (s.type) {
    case ShapeType::Polygon:
        // Each type lists its own keys, so a field that belongs to another type, such as "radius"
        // on a polygon, is an error rather than being ignored.
        node.ExpectOnlyKeys({"type", "points", "fill", "outline", "outlineWidth"});
        s.points = ReadPoints(node, 3);
        break;
    case ShapeType::Circle:
        node.ExpectOnlyKeys({"type", "center", "radius", "fill", "outline", "outlineWidth"});
        s.center = node.OptVec2<Vector2>("center", {});
        s.radius = ReadPositive(node, "radius");
        s.radii = {s.radius, s.radius};
        break;
    case ShapeType::Ellipse: {
        node.ExpectOnlyKeys({"type", "center", "radii", "rotation", "fill", "outline", "outlineWidth"});
        s.center = node.OptVec2<Vector2>("center", {});
        const JsonReader radii = node.Child("radii");
        s.radii = ReadPoint(radii);
        // Both radii are checked together on the "radii" node; a zero in either would flatten the
        // ellipse to a line.
        radii.Check(s.radii.x > 0.0f && s.radii.y > 0.0f && s.radii.x < kBig && s.radii.y < kBig,
                    "expected two positive radii");
        s.rotation = node.Opt<float>("rotation", 0.0f);
        break;
    }
    case ShapeType::Capsule:
        node.ExpectOnlyKeys({"type", "a", "b", "radius", "fill", "outline", "outlineWidth"});
        s.a = node.ReqVec2<Vector2>("a");
        s.b = node.ReqVec2<Vector2>("b");
        s.radius = ReadPositive(node, "radius");
        break;
    case ShapeType::Polyline: {
        static constexpr std::string_view kCaps[] = {"butt", "round"};
        node.ExpectOnlyKeys({"type", "points", "width", "cap", "closed", "fill", "outline", "outlineWidth"});
        // Two points are enough even with "closed" set; the tessellator then strokes them as an
        // open line.
        s.points = ReadPoints(node, 2);
        s.width = ReadPositive(node, "width");
        s.cap = node.OptEnum<LineCap>("cap", JsonReader::Names(kCaps), LineCap::Round);
        s.closed = node.Opt<bool>("closed", false);
        break;
    }
    case ShapeType::RoundedRect: {
        node.ExpectOnlyKeys(
            {"type", "center", "size", "cornerRadius", "rotation", "fill", "outline", "outlineWidth"});
        s.center = node.OptVec2<Vector2>("center", {});
        const JsonReader size = node.Child("size");
        s.size = ReadPoint(size);
        size.Check(s.size.x > 0.0f && s.size.y > 0.0f && s.size.x < kBig && s.size.y < kBig,
                   "expected a positive width and height");
        // Zero gives square corners. A radius larger than half the shorter side is accepted here
        // and reduced when the contour is made.
        s.radius = node.OptInRange<float>("cornerRadius", 0.0f, 0.0f, kBig);
        s.rotation = node.Opt<float>("rotation", 0.0f);
        break;
    }
    }
    s.style = ReadStyle(node);
    return s;
}

}  // namespace

Sprite SpriteLoader::Parse(const JsonReader& sprite) {
    sprite.ExpectOnlyKeys({"pixelSize", "feather", "shapes"});
    SpriteBuilder builder;
    // Set just when the key is present, so that otherwise the tessellator's own default stays in
    // force.
    if (sprite.Has("pixelSize")) builder.PixelSize(ReadPositive(sprite, "pixelSize"));
    builder.FeatherPixels(sprite.OptInRange<float>("feather", 1.0f, 0.0f, 16.0f));
    // File order becomes the builder's order and so the paint order. At least one shape is
    // required.
    for (const JsonReader& shape : sprite.ReqArray("shapes", 1).Elements()) builder.Add(ReadShape(shape));
    return builder.Build();
}

SpriteLoader::NamedSprites SpriteLoader::ParseLibrary(const JsonReader& root) {
    root.ExpectOnlyKeys({"sprites"});
    const JsonReader sprites = root.ReqObject("sprites");
    NamedSprites out;
    for (const std::string& name : sprites.Keys()) out.emplace_back(name, Parse(sprites.Child(name)));
    return out;
}

Result<Sprite> SpriteLoader::ParseText(std::string_view json, const std::string& fileName) {
    return ParseJson<Sprite>(json, fileName, &SpriteLoader::Parse);
}

Result<Sprite> SpriteLoader::LoadFile(const std::filesystem::path& path) {
    return LoadJsonFile<Sprite>(path, &SpriteLoader::Parse);
}

Result<SpriteLoader::NamedSprites> SpriteLoader::ParseLibraryText(std::string_view json,
                                                                  const std::string& fileName) {
    return ParseJson<NamedSprites>(json, fileName, &SpriteLoader::ParseLibrary);
}

Result<SpriteLoader::NamedSprites> SpriteLoader::LoadLibraryFile(const std::filesystem::path& path) {
    return LoadJsonFile<NamedSprites>(path, &SpriteLoader::ParseLibrary);
}

}  // namespace engine
