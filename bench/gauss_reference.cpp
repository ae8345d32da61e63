/*
 * Instantiates the baseline flavour of the Gaussian reference from the shared template source.
 */
#include "gauss_reference.tpp"

namespace bench {

template class gauss_reference<flavour::baseline>;

}  // namespace bench
