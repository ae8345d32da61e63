// A program that knows the library only through its installed package.
#include <ruzoduvuz/ruzoduvuz.h>

#include <cstdio>
#if __cplusplus >= 202002L
#include <span>
#endif

int main()
{
    int sizes[] = {2, 3, 1};
    net<double, double> n("consumer", 3, sizes);
    if (n.nu() != 6 || n.nl() != 9 || n.nac() != 4)
        return 1;
#if __cplusplus >= 202002L
    // Built as C++20, the caller's standard library is the C++20 one.
    const std::span<const int> layers(sizes);
    if (layers.size() != 3)
        return 1;
#endif
    std::printf("consumer: %d units, %d links\n", n.nu(), n.nl());
    return 0;
}
