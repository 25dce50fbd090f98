#include <cstdio>

int main()
{
    std::puts("Galdrix 1.0: the game window is not built yet.");
    return 0;
}
