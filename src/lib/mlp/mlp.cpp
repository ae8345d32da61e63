// The layered perceptron: its layers and editing, its layer sort, and its
// one-pass propagation, training and whole-base evaluation, instantiated for double.
#include <ruzoduvuz/mlp.h>

#include "mlp/mlp_layers.tpp"
#include "mlp/mlp_sort.tpp"
#include "mlp/mlp_learn.tpp"
#include "mlp/mlp_train.tpp"
#include "mlp/mlp_eval.tpp"
#include "mlp/mlp_functions.tpp"

namespace ruzoduvuz {

template class mlp<double, double>;
template std::ostream& operator<<(std::ostream&, const mlp<double, double>&);
template std::istream& operator>>(std::istream&, mlp<double, double>&);

}  // namespace ruzoduvuz
