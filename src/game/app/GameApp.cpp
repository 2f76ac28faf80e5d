#include "game/app/GameApp.hpp"

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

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
#include "engine/ui/UISystem.hpp"
#include "game/app/CommandLine.hpp"
#include "game/app/ContentDigest.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/FrameProbe.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/app/Replay.hpp"
#include "game/app/ReplayPlayer.hpp"
#include "game/app/ReplayRecorder.hpp"
#include "game/flow/BootScreen.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/Autopilot.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/HudPainter.hpp"
#include "game/ui/SettingPanel.hpp"
#include "platform/EventLogAnalytics.hpp"
#include "platform/GamepadVibration.hpp"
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

Profile ProfileOf(const Replay& replay) {
    Profile p;
    auto store = std::make_unique<engine::MemorySettingsStore>();
    for (const auto& [key, value] : replay.profile) {
        if (const int* i = std::get_if<int>(&value)) {
            store->SetInt(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            store->SetFloat(key, *f);
        } else {
            store->SetString(key, std::get<std::string>(value));
        }
    }
    p.store = std::move(store);
    return p;
}

engine::RenderStatus SaveScreenshot(engine::Renderer& renderer, const std::string& path) {
    const engine::RenderStatus status = renderer.Screenshot(path);
    if (status.ok) {
        engine::Log::Info("screenshot saved to " + path);
    } else {
        engine::Log::Error("screenshot " + path + " was not saved: " + status.message);
    }
    return status;
}

// SDL falls back to drivers that show nothing when it finds no display; a game running
// there would spin invisibly. They are fine only when someone asked for them by name.
bool IsDriverInvisibleAndUnasked(const char* driver) {
    if (driver == nullptr) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || name != asked;
}

// A run that writes a replay, or plays one back (never both).
struct ReplayHooks {
    ReplayRecorder* recorder = nullptr;
    ReplayPlayer* player = nullptr;
};

// Frames to simulate before stopping: --frames, or --seconds of 1/60 s frames.
int64_t FrameLimit(const CommandLine& cl, int64_t otherwise) {
    int64_t limit = cl.frames > 0 ? cl.frames : otherwise;
    if (cl.seconds > 0) limit = std::min<int64_t>(limit, static_cast<int64_t>(cl.seconds) * 60);
    return limit;
}

int RunHeadless(GameWorld& world, const CommandLine& cl, uint64_t seed, const ReplayHooks& hooks) {
    const int64_t limit =
        hooks.player != nullptr ? INT64_MAX : FrameLimit(cl, cl.autoplay ? kHeadlessFrameLimit : 600);
    RaceRunner runner(world, cl.level, seed);
    while (runner.frames() < limit) {
        if (hooks.player != nullptr) {
            hooks.player->BeforeFrame();
            if (hooks.player->isFinished()) break;
        }
        runner.Frame();
        if (hooks.recorder != nullptr) hooks.recorder->AfterFrame();
        if (hooks.player != nullptr) hooks.player->AfterFrame();
        if (hooks.player == nullptr && cl.autoplay && cl.frames < 0 && runner.isDone()) break;
    }
    if (cl.autoplay) std::printf("%s\n", runner.Report().ToJson().c_str());
    return 0;
}

// The window, its renderer and the boot screen, from the first moment of a windowed run.
struct Screen {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<FrameProbe> probe;
    BootScreen boot;
    std::chrono::steady_clock::time_point lastTick = std::chrono::steady_clock::now();
    bool isClosed = false;  // the player closed the window while the game was loading

    // One boot frame: events answered (only a close is kept), the screen ticked and shown.
    void ShowBoot(float progress) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT) isClosed = true;
        }
        const auto now = std::chrono::steady_clock::now();
        boot.Tick(std::chrono::duration<float>(now - lastTick).count(), progress);
        lastTick = now;
        boot.Draw(*renderer);
        if (probe) probe->BeforePresent(*renderer);
        renderer->Present();
        if (probe) probe->AfterPresent("boot");
    }
    // Boot frames at about 60 a second until `isReady()`, or the window is closed.
    template <class Ready, class Progress>
    void ShowBootUntil(Ready&& isReady, Progress&& progress) {
        constexpr auto kFrame = std::chrono::microseconds(16667);
        while (!isReady()) {
            const auto next = std::chrono::steady_clock::now() + kFrame;
            ShowBoot(progress());
            // Vsync may not hold presents back (a virtual display): leave the loader the core.
            std::this_thread::sleep_until(next);
        }
    }
};

std::optional<Screen> OpenScreen(const CommandLine& cl, engine::SettingsStore& store) {
    Screen screen;
    engine::Window::Options wo;
    wo.isFullscreen = cl.fullscreen || (!cl.windowed && store.GetInt("Fullscreen", 0) == 1);
    std::string error;
    screen.window = engine::Window::Create(wo, error);
    if (!screen.window) {
        std::fprintf(stderr, "gearstorm: cannot open a window: %s\n", error.c_str());
        return std::nullopt;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); IsDriverInvisibleAndUnasked(driver)) {
        std::fprintf(stderr,
                     "gearstorm: no display was found (only SDL's \"%s\" video driver started, which shows "
                     "nothing); set DISPLAY or WAYLAND_DISPLAY to a running display, or use --headless\n",
                     driver);
        return std::nullopt;
    }
    screen.renderer = engine::SdlRenderer::Create(*screen.window, error);
    if (!screen.renderer) {
        std::fprintf(stderr, "gearstorm: cannot draw into the window: %s\n", error.c_str());
        return std::nullopt;
    }
    screen.probe = FrameProbe::FromEnvironment();
    // A player waits the boot screen's full length; runs the command line drives do not.
    const bool isDriven = cl.level >= 0 || cl.frames > 0 || cl.seconds > 0 || !cl.screenshots.empty() ||
                          !cl.record.empty() || !cl.replay.empty() || cl.autoplay;
    screen.boot = BootScreen(isDriven ? BootScreen::Prompt() : BootScreen::Timing{});
    return screen;
}

int RunWindowed(GameWorld& world, const CommandLine& cl, engine::SettingsStore& store,
                const std::string& dataDir, engine::AudioDevice& audio, uint64_t seed,
                const std::vector<std::string>& notices, const ReplayHooks& hooks, Screen& screen) {
    engine::Window* window = screen.window.get();
    engine::SdlRenderer* renderer = screen.renderer.get();
    FrameProbe* probe = screen.probe.get();
    // A playback shuts the player's devices out: only the recording presses anything.
    const bool isPlayback = hooks.player != nullptr;
    engine::Input& input = world.input();
    if (!isPlayback) {
        input.StartGamepads();
        const engine::SizeI size = window->size();
        input.SetWindowSize(size.width, size.height);
    }
    if (HudPainter* hud = world.hud()) {
        for (const std::string& m : notices) hud->ShowNotice(m);
        engine::Window* w = window;
        engine::SdlRenderer* r = renderer;
        if (!isPlayback) {
            hud->toCanvas = [w, r](engine::Vector2 point) {
                return r->ScreenToCanvas(w->PointsToPixels(point));
            };
        }
    }
    // Text is measured and pointers mapped through the window's renderer.
    world.ui().SetRenderer(renderer);
    // ...and no longer once the window is gone (the world outlives it).
    struct RendererRelease {
        engine::UISystem& ui;
        ~RendererRelease() { ui.SetRenderer(nullptr); }
    } releaseRenderer{world.ui()};
    if (SettingPanel* settings = SettingPanel::Instance) {
        engine::Window* w = window;
        settings->isFullscreen = [w] { return w->isFullscreen(); };
        settings->setFullscreen = [w](bool on) {
            if (w->isFullscreen() != on) w->ToggleFullscreen();
        };
    }
    const engine::ActionId fullscreen = input.actions().Find("Fullscreen");
    const engine::ActionId screenshot = input.actions().Find("Screenshot");
    RaceRunner watcher(world, cl.level, seed);

    // The game is simulated in frames of 1/60 s whatever the display does, as many as
    // the clock owes, so a window runs the same race as a headless run of the same seed
    // and input. A slow picture is caught up with several frames at once; behind by more
    // than a quarter of a second (a hitch, a machine too slow), the game slows down instead.
    constexpr int kMaxFramesPerLoop = 15;
    const double frameSeconds = RaceRunner::kFrameDelta;
    const int64_t limit = isPlayback ? INT64_MAX : FrameLimit(cl, INT64_MAX);
    auto last = std::chrono::steady_clock::now();
    double owed = frameSeconds;  // the first frame at once
    int64_t frame = 0;
    int shotCount = store.GetInt("ScreenShot", 0);
    // Asked for on the command line: each one not saved, or never reached, fails the run.
    std::vector<bool> isShotDone(cl.screenshots.size(), false);
    int missedShots = 0;
    bool running = true;
    bool mustRedraw = true;
    bool wasNoticeDrawn = false;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            audio.HandleSdlEvent(e);
            if (e.type == SDL_QUIT) running = false;
            if (!isPlayback) input.HandleSdlEvent(e);
            // A window shown again, resized or uncovered needs its picture back.
            if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED) mustRedraw = true;
        }
        const auto now = std::chrono::steady_clock::now();
        owed += std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        if (running && owed < frameSeconds) {
            SDL_Delay(static_cast<Uint32>(std::max(1.0, (frameSeconds - owed) * 1000.0)));
            continue;
        }
        const int due = std::min(static_cast<int>(owed / frameSeconds), kMaxFramesPerLoop);
        owed = due == kMaxFramesPerLoop ? 0.0 : owed - due * frameSeconds;
        // Themes finished on their threads since the last frame join the bank.
        if (engine::SoundBank* sounds = world.content().sounds.get()) sounds->Poll(&audio);
        bool wantsShot = false;
        for (int i = 0; i < due && running; ++i) {
            if (hooks.player != nullptr) hooks.player->BeforeFrame();
            world.scene().Frame(static_cast<float>(frameSeconds));
            ++frame;
            if (hooks.recorder != nullptr) hooks.recorder->AfterFrame();
            if (hooks.player != nullptr) hooks.player->AfterFrame();
            if (cl.autoplay) watcher.Observe();
            if (!isPlayback && input.GetActionDown(fullscreen)) {
                window->ToggleFullscreen();
                store.SetInt("Fullscreen", window->isFullscreen() ? 1 : 0);
            }
            wantsShot = wantsShot || (!isPlayback && input.GetActionDown(screenshot));
            for (size_t k = 0; k < cl.screenshots.size(); ++k) {
                if (cl.screenshots[k].first != frame) continue;
                isShotDone[k] = true;
                world.render().Render(*renderer);
                if (!SaveScreenshot(*renderer, cl.screenshots[k].second).ok) ++missedShots;
            }
            if (isPlayback) {
                if (hooks.player->isFinished()) running = false;
            } else {
                if (input.quitRequested()) running = false;
                if (frame >= limit) running = false;
            }
        }
        // The home screen with nothing moving looks as it did: the last picture stays up,
        // and the machine (a software GL driver above all) is spared filling it again.
        const bool hasNotice = world.hud() != nullptr && world.hud()->hasNotice();
        const bool isStill = world.IsPictureStill() && !hasNotice && !wasNoticeDrawn && !mustRedraw;
        if (isStill && !wantsShot) continue;
        wasNoticeDrawn = hasNotice;
        mustRedraw = false;
        world.render().Render(*renderer);
        if (wantsShot) {
            const std::string path = (std::filesystem::path(dataDir.empty() ? "." : dataDir) /
                                      (std::to_string(shotCount) + ".png"))
                                         .string();
            const engine::RenderStatus saved = SaveScreenshot(*renderer, path);
            if (HudPainter* hud = world.hud()) {
                hud->ShowNotice(saved.ok ? "Screenshot saved to " + path
                                         : "The screenshot was not saved: " + saved.message);
            }
            if (saved.ok) store.SetInt("ScreenShot", ++shotCount);
        }
        if (probe) probe->BeforePresent(*renderer);
        renderer->Present();
        if (probe) probe->AfterPresent("game");
    }
    // The window ends with this function; the world lives on a moment.
    if (SettingPanel* settings = SettingPanel::Instance) {
        settings->isFullscreen = {};
        settings->setFullscreen = {};
    }
    for (size_t k = 0; k < cl.screenshots.size(); ++k) {
        if (isShotDone[k]) continue;
        std::fprintf(
            stderr,
            "gearstorm: the screenshot of frame %lld (%s) was not taken: the game ended at frame %lld\n",
            static_cast<long long>(cl.screenshots[k].first), cl.screenshots[k].second.c_str(),
            static_cast<long long>(frame));
        ++missedShots;
    }
    return missedShots > 0 ? 1 : 0;
}

}  // namespace

int GameApp::Main(const std::vector<std::string>& args) {
    CommandLine cl = CommandLine::Parse(args);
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
    // A replay starts its run as it was recorded; its own input stands in for the autopilot.
    std::optional<Replay> replay;
    if (!cl.replay.empty()) {
        engine::Result<Replay> loaded = Replay::Load(cl.replay);
        if (!loaded) {
            std::fprintf(stderr, "gearstorm: cannot play the replay %s\n", loaded.error().ToString().c_str());
            return 2;
        }
        replay = std::move(loaded).value();
        cl.level = replay->level;
        cl.seed = replay->seed;
        cl.haveSeed = true;
        cl.debugKeys = replay->debugKeys;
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
    // A playback races on the profile its recording started from, and never touches the
    // player's own.
    Profile profile = replay ? ProfileOf(*replay) : OpenProfile(cl);

    // A window shows the boot screen at once and keeps it moving while the content loads
    // on a worker thread; a headless run just loads.
    std::optional<Screen> screen;
    if (!cl.headless) {
        screen = OpenScreen(cl, *profile.store);
        if (!screen) return 1;
        screen->ShowBoot(0.0f);
    }

    // With speakers, the effects are made at start-up and each theme on a worker thread
    // when the game first wants it, so the window never waits for the music. Without
    // them (headless, --mute) nothing is synthesised: the null device only keeps time.
    const bool hasSpeakers = !cl.headless && !cl.mute;
    // Content and the digests of its files; the steps report how far the load has come.
    struct Loaded {
        engine::Result<std::vector<Replay::ContentFile>> digested{std::vector<Replay::ContentFile>{}};
        std::optional<engine::Result<GameContent>> content;
    } loaded;
    std::atomic<float> progress{0.0f};
    auto load = [&] {
        if (replay || !cl.record.empty()) loaded.digested = ContentDigest::Of(contentDir.value());
        if (loaded.digested) {
            loaded.content = ContentLoader::LoadAll(
                contentDir.value(),
                hasSpeakers ? engine::SoundBank::Music::InBackground : engine::SoundBank::Music::OnDemand,
                [&progress](float done) { progress = done * 0.8f; });
            // A window draws the art from its first frame: made here, off the window's thread.
            if (!cl.headless && *loaded.content) loaded.content->value().art->Tessellate();
        }
        progress = 0.8f;
    };
    if (screen) {
        std::atomic<bool> isLoaded{false};
        std::thread loader([&] {
            load();
            isLoaded = true;
        });
        screen->ShowBootUntil([&] { return isLoaded.load() || screen->isClosed; },
                              [&] { return progress.load(); });
        loader.join();
        if (screen->isClosed) return 0;
    } else {
        load();
    }
    if (!loaded.digested) {
        std::fprintf(stderr, "gearstorm: bad content: %s\n", loaded.digested.error().ToString().c_str());
        return 1;
    }
    const std::vector<Replay::ContentFile> contentFiles = std::move(loaded.digested).value();
    if (replay) {
        const std::string refusal =
            ReplayPlayer::Refusal(*replay, cl.replay, GEARSTORM_VERSION, contentFiles);
        if (!refusal.empty()) {
            std::fprintf(stderr, "gearstorm: %s\n", refusal.c_str());
            return 2;
        }
    }
    engine::Result<GameContent>& content = *loaded.content;
    if (!content) {
        std::fprintf(stderr, "gearstorm: bad content: %s\n", content.error().ToString().c_str());
        return 1;
    }
    const int totalLevels = static_cast<int>(content.value().levels.levels.size());
    if (cl.level > totalLevels) {
        std::fprintf(stderr, "gearstorm: --level %d is past the last level (%d)\n", cl.level, totalLevels);
        return 2;
    }
    profile.store->Publish();
    for (const std::string& problem : PrefInfo::CheckStoredValues(totalLevels)) engine::Log::Warning(problem);

    std::unique_ptr<engine::AudioDevice> audio;
    if (hasSpeakers) {
        // No sound card is no reason to stop: the device says so once and plays on in
        // silence, and opens the output when one is plugged in later.
        audio = std::make_unique<engine::SdlMixerAudioDevice>();
    }
    if (!audio) audio = std::make_unique<engine::NullAudioDevice>();
    content.value().sounds->Prepare(*audio);  // so no first play has to allocate
    if (screen) screen->ShowBoot(0.85f);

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
    Replay header;
    if (!cl.record.empty()) {
        header.version = GEARSTORM_VERSION;
        header.level = cl.level;
        header.seed = seed;
        header.autoplay = cl.autoplay;
        header.debugKeys = cl.debugKeys;
        header.content = contentFiles;
        header.profile = profile.store->Entries();
    }
    GameWorld::Options options;
    options.seed = seed;
    options.startLevel = cl.level;
    options.startPanel = cl.panel;
    // A playback of an autopilot run has the autopilot watch (see Autopilot::isWatchOnly).
    options.autoplay = cl.autoplay || (replay && replay->autoplay);
    options.debugKeys = cl.debugKeys;
    options.isHeadless = cl.headless;
    options.analytics = analytics.get();
    options.audio = audio.get();
    int code = 0;
    {
        GameWorld world(std::make_shared<const GameContent>(std::move(content).value()), options);
        if (replay && world.autopilot() != nullptr) world.autopilot()->isWatchOnly = true;
        if (GameUI::Instance != nullptr)
            GameUI::Instance->pauseOnFocusLoss = !(replay ? replay->autoplay : cl.autoplay);
        // Explosions rumble the pad the player rides with; headless runs shake nothing.
        std::unique_ptr<platform::GamepadVibration> vibration;
        if (!cl.headless) {
            vibration = std::make_unique<platform::GamepadVibration>(world.input());
            vibration->Publish();
        }
        std::optional<ReplayRecorder> recorder;
        std::optional<ReplayPlayer> player;
        ReplayHooks hooks;
        if (!cl.record.empty()) hooks.recorder = &recorder.emplace(world, std::move(header));
        if (replay) hooks.player = &player.emplace(world, *replay);
        if (screen) {
            // Built: the bar fills (for a player, over what is left of the boot screen's
            // length), then the game takes the window.
            screen->ShowBootUntil([&] { return screen->boot.isDone() || screen->isClosed; },
                                  [] { return 1.0f; });
        }
        if (cl.headless) {
            code = RunHeadless(world, cl, seed, hooks);
        } else if (!screen->isClosed) {
            code = RunWindowed(world, cl, *profile.store, profile.dataDir, *audio, seed, profile.messages,
                               hooks, *screen);
        }
        if (code == 0 && recorder) {
            const Replay recorded = recorder->Finish();
            const std::string failure =
                recorded.frames > 0 ? recorded.Save(cl.record) : "no frame was played";
            if (!failure.empty()) {
                std::fprintf(stderr, "gearstorm: the replay was not written: %s\n", failure.c_str());
                code = 1;
            } else {
                engine::Log::Info("replay of " + std::to_string(recorded.frames) + " frames written to " +
                                  cl.record);
            }
        }
        if (code == 0 && player) {
            const std::string verdict = player->Verdict(cl.replay);
            std::fprintf(player->isMatching() ? stdout : stderr, "%s\n", verdict.c_str());
            code = player->isMatching() ? 0 : 1;
        }
    }
    profile.store->Unpublish();
    return code;
}

}  // namespace game
