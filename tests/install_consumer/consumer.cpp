// A program that knows the library only through its installed package.
#include <ruzoduvuz/ruzoduvuz.h>

#include <cstdio>

int main()
{
    int sizes[] = {2, 3, 1};
    net<double, double> n("consumer", 3, sizes);
    if (n.nu() != 6 || n.nl() != 9 || n.nac() != 4)
        return 1;
    std::printf("consumer: %d units, %d links\n", n.nu(), n.nl());
    return 0;
}
