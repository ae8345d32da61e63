// Names of the benchmarks and of their rate counters, shared by the
// benchmarks that register them and the summary that compares them.
#ifndef BENCH_NAMES_H
#define BENCH_NAMES_H

namespace bench::names {

// Counters.
constexpr const char* updates = "MCUPS";       // million link updates per second
// Both sides of a ratio in the targets table are read from one counter of this list. A benchmark
// that sets another counter turns the row into "not measured".
constexpr const char* evaluations = "MCPS";    // million link evaluations per second
constexpr const char* steps = "steps/s";
constexpr const char* examples = "examples/s";
constexpr const char* megabytes = "MB/s";
constexpr const char* units = "units/s";

constexpr const char* mlp_train = "perceptron/train/mlp";
constexpr const char* mlp_train_baseline = "perceptron/train/mlp/baseline_level";
constexpr const char* net_train = "perceptron/train/net";
constexpr const char* dense_train = "perceptron/train/reference";
constexpr const char* dense_train_native = "perceptron/train/reference/native";
constexpr const char* fann_train = "perceptron/train/fann";
constexpr const char* mlp_forward = "perceptron/forward/mlp";
constexpr const char* mlp_forward_baseline = "perceptron/forward/mlp/baseline_level";
constexpr const char* net_forward = "perceptron/forward/net";
constexpr const char* dense_forward = "perceptron/forward/reference";
constexpr const char* dense_forward_native = "perceptron/forward/reference/native";
constexpr const char* blas_batch = "perceptron/batch/dgemm";
constexpr const char* mlp_batch = "perceptron/batch/mlp";  // prop_all, one thread
constexpr const char* mlp_batch_baseline = "perceptron/batch/mlp/baseline_level";
// prop_all on four threads, timed by the clock on the wall (the threads all
// work in one iteration), which puts "/real_time" after the name.
constexpr const char* mlp_batch_4 = "perceptron/batch/mlp_4_threads";
constexpr const char* mlp_batch_4_timed = "perceptron/batch/mlp_4_threads/real_time";
constexpr const char* fann_forward = "perceptron/forward/fann";
// The same with the library's arrays placed 16 bytes past a 64-byte
// boundary instead of on it: what the placement is worth.
constexpr const char* mlp_train_misaligned = "perceptron/train/mlp/misaligned";
constexpr const char* mlp_batch_misaligned = "perceptron/batch/mlp/misaligned";
// prop_all of the first 32 patterns, on one thread and on four.
constexpr const char* mlp_batch_32 = "perceptron/batch/mlp_32_patterns";
constexpr const char* mlp_batch_32_4 = "perceptron/batch/mlp_32_patterns_4_threads";
constexpr const char* mlp_batch_32_4_timed =
    "perceptron/batch/mlp_32_patterns_4_threads/real_time";
// On-line training and prop(base, i) of perceptrons of other layer sizes,
// ours and FANN's: the arguments (inputs/hidden/outputs) follow the name.
constexpr const char* mlp_train_sized = "perceptron/train/mlp_sized";
constexpr const char* fann_train_sized = "perceptron/train/fann_sized";
constexpr const char* mlp_forward_sized = "perceptron/forward/mlp_sized";
constexpr const char* fann_forward_sized = "perceptron/forward/fann_sized";
// The same perceptron with tanh hidden units and identity outputs.
constexpr const char* mlp_train_tanh = "perceptron/train/mlp_tanh_identity";
constexpr const char* mlp_forward_tanh = "perceptron/forward/mlp_tanh_identity";
constexpr const char* mlp_batch_tanh = "perceptron/batch/mlp_tanh_identity";

// One cycle of a learning function over the 200 patterns.
constexpr const char* rprop_train = "learning/rprop/mlp";
constexpr const char* quickprop_train = "learning/quickprop/mlp";
constexpr const char* batch_train = "learning/batch/mlp";
// Rprop on four threads, timed by the clock on the wall.
constexpr const char* rprop_train_4 = "learning/rprop/mlp_4_threads";
constexpr const char* rprop_train_4_timed = "learning/rprop/mlp_4_threads/real_time";
constexpr const char* fann_rprop = "learning/rprop/fann";
constexpr const char* fann_quickprop = "learning/quickprop/fann";
constexpr const char* fann_batch = "learning/batch/fann";

constexpr const char* kohonen_learn = "kohonen/learn";
constexpr const char* kohonen_learn_baseline = "kohonen/learn/baseline_level";
constexpr const char* kohonen_learn_ref = "kohonen/learn/reference";
constexpr const char* kohonen_learn_native = "kohonen/learn/reference/native";
// The reference on a matrix stored by columns, code vectors side by side.
constexpr const char* kohonen_learn_matrix = "kohonen/learn/matrix_reference";
constexpr const char* kohonen_learn_matrix_native = "kohonen/learn/matrix_reference/native";
constexpr const char* kohonen_winner = "kohonen/find_winner";
constexpr const char* kohonen_winner_ref = "kohonen/find_winner/reference";
constexpr const char* kohonen_winner_native = "kohonen/find_winner/reference/native";
constexpr const char* kohonen_winner_matrix_native =
    "kohonen/find_winner/matrix_reference/native";

constexpr const char* gauss_learn = "gauss/learn_all";
constexpr const char* gauss_learn_baseline = "gauss/learn_all/baseline_level";
constexpr const char* gauss_learn_ref = "gauss/learn_all/reference";
constexpr const char* gauss_learn_native = "gauss/learn_all/reference/native";

// The file benchmarks pass these to register_file_benchmarks in the order load, parse, save,
// format, which is not the order they are listed in here.
constexpr const char* pattern_load = "file/pattern/load";
constexpr const char* pattern_save = "file/pattern/save";
constexpr const char* pattern_parse = "file/pattern/from_chars";
constexpr const char* pattern_format = "file/pattern/to_chars";
constexpr const char* network_load = "file/network/load";
constexpr const char* network_save = "file/network/save";
constexpr const char* network_parse = "file/network/from_chars";
constexpr const char* network_format = "file/network/to_chars";
constexpr const char* map_load = "file/map/load";
constexpr const char* map_save = "file/map/save";
constexpr const char* map_parse = "file/map/from_chars";
constexpr const char* map_format = "file/map/to_chars";

// Judged by its time per iteration, at most 0.2 s, so it needs no counter.
constexpr const char* trie = "trie/3000_units";

// The first two are compared by MB/s, which allows for files of different sizes; the third is
// judged by time alone, at most 2 s.
constexpr const char* large_network_load = "file/large/network/load";
constexpr const char* large_pattern_load = "file/large/pattern/load";
constexpr const char* large_mlp_load = "file/large/network/mlp_load_reversed";

constexpr const char* links_ascending = "file/network/links_ascending";
constexpr const char* links_descending = "file/network/links_descending";
constexpr const char* function_names_distinct = "file/network/function_names_distinct";

// The reversed variants are held to half the units per second of the ordered ones, so reversal may
// at most double the time per unit.
constexpr const char* chain_prop = "chain/prop/ordered";
constexpr const char* chain_prop_reversed = "chain/prop/reversed";
constexpr const char* chain_train = "chain/train/ordered";
constexpr const char* chain_train_reversed = "chain/train/reversed";

}  // namespace bench::names

#endif
