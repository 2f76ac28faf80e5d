// The least a launch can cost before its first frame on this machine: a bare SDL program
// that opens the same window with the same renderer, draws one triangle and presents it.
// tools/perfreport times it beside the game, so the game's first frame can be read
// against what SDL, the X server and the GL driver take on their own; held open, it is
// the floor of the game's memory too (what the window and the driver hold by themselves).
//
//   firstframefloor              prints the wall clock (seconds since the epoch) of its first present
//   firstframefloor --hold S     the same, then goes on presenting that frame for S seconds
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    double holdSeconds = 0.0;
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        holdSeconds = std::atof(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: firstframefloor [--hold SECONDS]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "firstframefloor: %s\n", SDL_GetError());
        return 1;
    }
    // The game's flags: a window made for the renderer SDL picks, so it is not made twice.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info;
    const char* driver = hint != nullptr ? hint : (SDL_GetRenderDriverInfo(0, &info) == 0 ? info.name : "");
    if (std::strncmp(driver, "opengl", 6) == 0) flags |= SDL_WINDOW_OPENGL;
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
    SDL_Renderer* renderer =
        window != nullptr
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "firstframefloor: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const SDL_Vertex triangle[3] = {{{600, 300}, {250, 140, 30, 255}, {0, 0}},
                                    {{700, 300}, {250, 140, 30, 255}, {0, 0}},
                                    {{650, 400}, {250, 140, 30, 255}, {0, 0}}};
    const auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 18, 23, 36, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, nullptr, triangle, 3, nullptr, 0);
    };
    draw();
    // Read back as the game's frame log does, so both pay the same for it.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<Uint8> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    SDL_RenderPresent(renderer);
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::printf("%.6f\n", now);
    std::fflush(stdout);
    std::vector<Uint8>().swap(pixels);  // as the game lets its copy go
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(holdSeconds * 1000.0);
    while (SDL_GetTicks64() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        draw();
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
