// A first network: a 2-3-1 perceptron, edited a little, then dumped.
#include <ruzoduvuz/net.h>

#include <iostream>

int main()
{
    int sizes[] = {2, 3, 1};            // 2 inputs, 3 hidden units, 1 output
    net<double, double> n("xor", 3, sizes);

    n.add_le(5, 0, 0.5);                // a direct link from input 0 to the output
    n.u()[5].set_bi(-0.25);             // and a bias for the output unit

    n.aff();                            // the whole network on standard output
    return n.nl() == 10 ? 0 : 1;
}
