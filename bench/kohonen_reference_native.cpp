#include "kohonen_reference.tpp"

namespace bench {

template class kohonen_reference<flavour::native>;
template class kohonen_matrix_reference<flavour::native>;

}  // namespace bench
