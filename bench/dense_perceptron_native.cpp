/*
 * Instantiates the native flavour of the dense perceptron from the shared template source.
 */
#include "dense_perceptron.tpp"

namespace bench {

template class dense_perceptron<flavour::native>;

}  // namespace bench
