#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "game/app/GameApp.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // glibc gives every thread that allocates an arena of its own, up to eight per core,
    // and each keeps its free pages: the loader, the synthesis workers and the GL driver's
    // threads left megabytes spread over dozens of them. None allocates in a hot loop, so
    // two arenas are plenty (set before any thread starts).
    mallopt(M_ARENA_MAX, 2);
#endif
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return game::GameApp::Main(args);
}
