/*
 * Replaces the global operator new and delete with versions built on malloc and free that count
 * allocations while a flag is set. The test draws the sample menu until it has settled, then arms
 * the counter for 30 more frames and expects zero. The replacement holds for the whole program
 * this is linked into, not just for this test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "SampleMenu.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"

// Counts heap allocations while armed: a screen that stands still must cost no allocation
// per frame once it has been drawn.
namespace {
bool gCountAllocations = false;
long gAllocations = 0;
}  // namespace

// malloc(0) may return null, which would be mistaken for running out of memory, so a size of 0
// asks for 1 byte.
void* operator new(std::size_t size) {
    if (gCountAllocations) ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine::testing {
namespace {

TEST(UIFrameAllocation, AStandingMenuAllocatesNothingPerFrame) {
    Scene scene;
    auto* input = scene.AddSystem<Input>();
    input->actions().LoadDefaults({{"MenuDown", "Key:Down"}, {"MenuConfirm", "Key:Enter"}});
    auto* render = scene.AddSystem<RenderSystem>(scene);
    auto* ui = scene.AddSystem<UISystem>(scene);
    NullRenderer null;
    ui->SetRenderer(&null);
    UIFactory factory(scene);
    SampleMenu menu(factory);
    scene.Frame(1.0f / 60.0f);
    ui->router().SetFocus(menu.play);
    // Warm-up frames, uncounted, so that work done on first drawing and on the focus change is
    // over before counting.
    for (int i = 0; i < 10; ++i) {
        scene.Frame(1.0f / 60.0f);
        render->Render(null);
        null.Present();
    }
    gAllocations = 0;
    gCountAllocations = true;
    for (int i = 0; i < 30; ++i) {
        scene.Frame(1.0f / 60.0f);
        render->Render(null);
        null.Present();
    }
    // Disarmed before the checks, so nothing the test framework allocates is counted.
    gCountAllocations = false;
    EXPECT_EQ(gAllocations, 0);
    // Guards against an empty pass: a menu that drew nothing could also allocate nothing.
    EXPECT_GT(null.lastFrame().triangles, 1000) << "and it was drawn";
}

}  // namespace
}  // namespace engine::testing
