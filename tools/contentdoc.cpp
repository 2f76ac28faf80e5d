// Writes the reference of content fields (docs/content.md) from the field tables.
//
//   contentdoc                  print it
//   contentdoc docs/content.md  write it there
#include <cstdio>
#include <fstream>
#include <iostream>

#include "game/app/GameContentReference.hpp"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::fprintf(stderr, "usage: contentdoc [FILE]\n");
        return 2;
    }
    const std::string text = game::GameContentReference::Markdown();
    if (argc == 1) {
        std::cout << text;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "contentdoc: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
