// The network graph, its propagation and learning, and its file format,
// instantiated for double.
#include "mlp/net_graph.tpp"
#include "mlp/net_learn.tpp"
#include "mlp/net_file.tpp"

namespace ruzoduvuz {

template class net<double, double>;
template std::ostream& operator<<(std::ostream&, const net<double, double>&);
template std::istream& operator>>(std::istream&, net<double, double>&);

}  // namespace ruzoduvuz
