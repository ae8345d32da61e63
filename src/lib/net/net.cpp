// The network graph, its propagation, learning and whole-base evaluation,
// its file format and its C export, instantiated for double.
#include "net/net_graph.tpp"
#include "net/net_learn.tpp"
#include "net/net_eval.tpp"
#include "net/learning/net_train.tpp"
#include "net/snns/net_file.tpp"
#include "net/export/c_source.tpp"

namespace ruzoduvuz {

template class net<double, double>;
template std::ostream& operator<<(std::ostream&, const net<double, double>&);
template std::istream& operator>>(std::istream&, net<double, double>&);

}  // namespace ruzoduvuz
