#include <cstdio>

int main() {
    std::fprintf(stderr, "brevlo-sim: not yet available\n");
    return 1;
}
