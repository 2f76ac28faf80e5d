#include <string>
#include <vector>

#include "game/app/GameApp.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return game::GameApp::Main(args);
}
