// A first perceptron: it learns the exclusive or, keeps what it learnt in
// SNNS files and reads the network back.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include <iostream>

namespace {

using perceptron = mlp<double, double>;

// Every reseeding of the random generator takes this value, so the random
// weights and the presentation orders, and the whole run, are the same each
// time. Without it the library seeds from the clock.
unsigned fixed_seed()
{
    return 7;
}

// Propagates every example and prints the output; true when each output is
// on its target's side of 0.5 by at least 0.2.
bool show_outputs(perceptron& m, const pat<double>& examples)
{
    bool learnt = true;
    for (int q = 0; q < examples.np(); ++q) {
        m.prop(examples, q);
        const double output = m.u()[m.fo()].o();  // the only output unit
        const double* in = examples.vi()[q];
        std::cout << "  " << in[0] << " xor " << in[1] << " -> " << output << "\n";
        learnt = learnt && (examples.vo()[q][0] > 0.5 ? output > 0.7 : output < 0.3);
    }
    return learnt;
}

}  // namespace

int main()
{
    // The four cases of the exclusive or: two inputs and the target.
    double cases[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    pat<double> examples("xor", 0, 2, 1);
    for (double* c : cases)
        examples.add(c, c + 2);

    // 2 inputs, 3 hidden units, 1 output, every layer linked to the next;
    // weights and biases drawn in [-1, 1].
    set_seed_source(fixed_seed);
    int sizes[] = {2, 3, 1};
    perceptron m("xor", 3, sizes);
    m.rand_w(-1, 1);

    std::cout << "Before training:\n";
    show_outputs(m, examples);

    // 3000 passes over the examples at learning rate 0.5, showing progress.
    double error = 0;
    m.backprop(examples, 3000, 0.5, 1, &error);
    std::cout << "After training (accumulated error " << error << "):\n";
    const bool learnt = show_outputs(m, examples);

    // The network and the examples as SNNS files in the working directory.
    if (m.save("xor.net") != 0 || examples.save("xor.pat") != 0)
        return 1;

    // Reading the file back recovers the layers, and the same answers.
    perceptron back;
    if (back.load("xor.net") != 0 || back.nc() != 3)
        return 1;
    std::cout << "Read back from xor.net: " << back.nc() << " layers, " << back.nu()
              << " units, " << back.nl() << " links:\n";
    const bool still_learnt = show_outputs(back, examples);

    return learnt && still_learnt ? 0 : 1;
}
