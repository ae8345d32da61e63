// The network most tests start from.
#ifndef RUZODUVUZ_TESTS_NET_FIXTURES_H
#define RUZODUVUZ_TESTS_NET_FIXTURES_H

// The fully connected 2-3-1 perceptron: inputs 0 and 1, hidden units 2 to 4,
// output 5, every weight and bias 0. Network is net<double, double> or a
// class built like it.
template <class Network>
Network pmc_2_3_1(const char* name)
{
    int sizes[] = {2, 3, 1};
    return Network(name, 3, sizes);
}

#endif
