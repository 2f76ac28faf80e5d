#include "game/app/GameApp.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SdlMixerAudioDevice.hpp"
#include "engine/content/ContentLocator.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/store/MemorySettingsStore.hpp"
#include "engine/store/ProfilePaths.hpp"
#include "engine/store/SqliteSettingsStore.hpp"
#include "game/app/CommandLine.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/ui/HudPainter.hpp"
#include "platform/EventLogAnalytics.hpp"
#include "platform/MemoryAnalytics.hpp"

#ifndef GEARSTORM_VERSION
#define GEARSTORM_VERSION "dev"
#endif
#ifndef GEARSTORM_SOURCE_CONTENT_DIR
#define GEARSTORM_SOURCE_CONTENT_DIR ""
#endif

namespace game {

namespace {

constexpr int64_t kHeadlessFrameLimit = 60LL * 60 * 20;  // twenty minutes of racing

struct Profile {
    std::unique_ptr<engine::SettingsStore> store;
    std::string dataDir;
    std::vector<std::string> messages;  // a profile moved aside, or one that cannot be saved
};

Profile OpenProfile(const CommandLine& cl) {
    Profile p;
    if (cl.headless && cl.profile.empty()) {
        // Headless runs (tests, tools) never touch the player's own profile.
        p.store = std::make_unique<engine::MemorySettingsStore>();
        return p;
    }
    const std::string path = engine::ProfilePaths::Resolve(cl.profile);
    engine::StoreOpenResult opened = engine::SqliteSettingsStore::Open(path);
    p.store = std::move(opened.store);
    p.messages = std::move(opened.messages);
    p.dataDir = std::filesystem::path(path).parent_path().string();
    return p;
}

void SaveScreenshot(engine::Renderer& renderer, const std::string& path) {
    const engine::RenderStatus status = renderer.Screenshot(path);
    if (status.ok) {
        engine::Log::Info("screenshot saved to " + path);
    } else {
        engine::Log::Error("screenshot " + path + " failed: " + status.message);
    }
}

int RunHeadless(GameWorld& world, const CommandLine& cl, uint64_t seed) {
    int64_t limit = cl.frames > 0 ? cl.frames : (cl.autoplay ? kHeadlessFrameLimit : 600);
    if (cl.seconds > 0) limit = std::min<int64_t>(limit, static_cast<int64_t>(cl.seconds) * 60);
    RaceRunner runner(world, cl.level, seed);
    while (runner.frames() < limit) {
        runner.Frame();
        if (cl.autoplay && cl.frames < 0 && runner.isDone()) break;
    }
    if (cl.autoplay) std::printf("%s\n", runner.Report().ToJson().c_str());
    return 0;
}

int RunWindowed(GameWorld& world, const CommandLine& cl, engine::SettingsStore& store,
                const std::string& dataDir, engine::AudioDevice& audio, uint64_t seed,
                const std::vector<std::string>& notices) {
    // The window's X11 class must match the desktop file's StartupWMClass.
    setenv("SDL_VIDEO_X11_WMCLASS", "gearstorm", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "gearstorm", 0);
    engine::Window::Options wo;
    wo.isFullscreen = cl.fullscreen || (!cl.windowed && store.GetInt("Fullscreen", 0) == 1);
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(wo, error);
    if (!window) {
        std::fprintf(stderr, "gearstorm: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::Create(*window, error);
    if (!renderer) {
        std::fprintf(stderr, "gearstorm: cannot draw into the window: %s\n", error.c_str());
        return 1;
    }
    engine::Input& input = world.input();
    input.StartGamepads();
    const engine::SizeI size = window->size();
    input.SetWindowSize(size.width, size.height);
    if (HudPainter* hud = world.hud()) {
        for (const std::string& m : notices) hud->ShowNotice(m);
        engine::Window* w = window.get();
        engine::SdlRenderer* r = renderer.get();
        hud->toCanvas = [w, r](engine::Vector2 point) { return r->ScreenToCanvas(w->PointsToPixels(point)); };
    }
    const engine::ActionId fullscreen = input.actions().Find("Fullscreen");
    const engine::ActionId screenshot = input.actions().Find("Screenshot");
    RaceRunner watcher(world, cl.level, seed);

    auto last = std::chrono::steady_clock::now();
    int64_t frame = 0;
    int shotCount = store.GetInt("ScreenShot", 0);
    bool running = true;
    while (running) {
        input.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            input.HandleSdlEvent(e);
            audio.HandleSdlEvent(e);
            if (e.type == SDL_QUIT) running = false;
        }
        input.Resolve();
        if (input.GetActionDown(fullscreen)) {
            window->ToggleFullscreen();
            store.SetInt("Fullscreen", window->isFullscreen() ? 1 : 0);
        }
        // Losing focus pauses the race; the player resumes it from the pause screen.
        if (input.focusLost() && world.hud() != nullptr) world.hud()->PauseGame();
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!input.hasFocus()) dt = 0.0f;
        dt = std::min(dt, 0.1f);
        // Themes finished on their threads since the last frame join the bank.
        if (engine::SoundBank* sounds = world.content().sounds.get()) sounds->Poll(&audio);
        world.scene().Frame(dt);
        ++frame;
        world.render().Render(*renderer);
        for (const auto& [at, path] : cl.screenshots) {
            if (at == frame) SaveScreenshot(*renderer, path);
        }
        if (input.GetActionDown(screenshot)) {
            const std::string path = (std::filesystem::path(dataDir.empty() ? "." : dataDir) /
                                      (std::to_string(shotCount) + ".png"))
                                         .string();
            SaveScreenshot(*renderer, path);
            store.SetInt("ScreenShot", ++shotCount);
        }
        renderer->Present();
        if (cl.autoplay) watcher.Observe();
        if (input.quitRequested() || (world.hud() != nullptr && world.hud()->quitRequested)) running = false;
        if (cl.frames > 0 && frame >= cl.frames) running = false;
        if (cl.seconds > 0 && world.scene().time.unscaledTime >= cl.seconds) running = false;
    }
    return 0;
}

}  // namespace

int GameApp::Main(const std::vector<std::string>& args) {
    const CommandLine cl = CommandLine::Parse(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "gearstorm: %s\n", cl.error.c_str());
        return 2;
    }
    if (cl.showHelp) {
        std::printf("%s", CommandLine::Usage().c_str());
        return 0;
    }
    if (cl.showVersion) {
        std::printf("gearstorm %s\n", GEARSTORM_VERSION);
        return 0;
    }

    engine::ContentLocator::Options where;
    where.overrideDir = cl.content;
    where.executablePath = engine::ContentLocator::CurrentExecutablePath();
    where.sourceTreeDir = GEARSTORM_SOURCE_CONTENT_DIR;
    const engine::Result<std::string> contentDir = engine::ContentLocator::Locate(where);
    if (!contentDir) {
        std::fprintf(stderr, "gearstorm: %s\n", contentDir.error().ToString().c_str());
        return 1;
    }
    // The window should not wait for the music: the themes are synthesised while the
    // game starts and come in a moment later. Headless runs want them all at once.
    engine::Result<GameContent> content =
        ContentLoader::LoadAll(contentDir.value(), cl.headless ? engine::SoundBank::Music::Now
                                                               : engine::SoundBank::Music::InBackground);
    if (!content) {
        std::fprintf(stderr, "gearstorm: bad content: %s\n", content.error().ToString().c_str());
        return 1;
    }
    const int totalLevels = static_cast<int>(content.value().levels.levels.size());
    if (cl.level > totalLevels) {
        std::fprintf(stderr, "gearstorm: --level %d is past the last level (%d)\n", cl.level, totalLevels);
        return 2;
    }

    Profile profile = OpenProfile(cl);
    profile.store->Publish();

    std::unique_ptr<engine::AudioDevice> audio;
    if (!cl.headless && !cl.mute) {
        // No sound card is no reason to stop: the device says so once and plays on in
        // silence, and opens the output when one is plugged in later.
        audio = std::make_unique<engine::SdlMixerAudioDevice>();
    }
    if (!audio) audio = std::make_unique<engine::NullAudioDevice>();
    content.value().sounds->Prepare(*audio);  // so no first play has to allocate

    std::unique_ptr<platform::AnalyticsService> analytics;
    if (profile.dataDir.empty()) {
        analytics = std::make_unique<platform::MemoryAnalytics>();
    } else {
        analytics = std::make_unique<platform::EventLogAnalytics>(
            (std::filesystem::path(profile.dataDir) / "events.log").string());
    }

    const uint64_t seed =
        cl.haveSeed
            ? cl.seed
            : (cl.headless
                   ? 1
                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    GameWorld::Options options;
    options.seed = seed;
    options.startLevel = cl.level;
    options.autoplay = cl.autoplay;
    options.debugKeys = cl.debugKeys;
    options.isHeadless = cl.headless;
    options.analytics = analytics.get();
    options.audio = audio.get();
    int code = 0;
    {
        GameWorld world(std::make_shared<const GameContent>(std::move(content).value()), options);
        code = cl.headless
                   ? RunHeadless(world, cl, seed)
                   : RunWindowed(world, cl, *profile.store, profile.dataDir, *audio, seed, profile.messages);
    }
    profile.store->Unpublish();
    return code;
}

}  // namespace game
