#include <cstring>
#include <iostream>

namespace {

void printHelp()
{
    std::cout << "Usage: brimble [--headless] [--help]\n"
                 "  --headless  run without a window\n"
                 "  --help      show this text\n";
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printHelp();
            return 0;
        }
    }
    std::cout << "brimble: starting\n";
    return 0;
}
