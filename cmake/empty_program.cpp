// A program whose contents have not been built yet.
#include <cstdio>
int main() {
    std::fputs("This program is not built yet.\n", stderr);
    return 1;
}
