#include "kohonen_reference.tpp"

namespace bench {

template class kohonen_reference<flavour::baseline>;
template class kohonen_matrix_reference<flavour::baseline>;

}  // namespace bench
