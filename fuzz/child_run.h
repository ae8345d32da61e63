// Runs a reader that is allowed to end the process with exit(1) on a format
// error, in a forked child, and tells how the child ended.
#ifndef RUZODUVUZ_FUZZ_CHILD_RUN_H
#define RUZODUVUZ_FUZZ_CHILD_RUN_H

#include <string>

enum class child_end {
    returned,  // the reader returned
    refused,   // the reader called exit(1): a clean refusal of the input
    failed,    // anything else: a signal, a sanitizer report, another status
};

// Call once before the first run_in_child (it maps the shared page it uses).
void prepare_child_runs();

// Forks; the child runs read(input) with the coverage the fuzzer collected so
// far. When the child refuses, its coverage is copied back into this process,
// so the fuzzer learns from the paths that lead to a refusal too. After
// `returned` or `failed` the caller runs the input in this process itself.
child_end run_in_child(void (*read)(const std::string&), const std::string& input);

#endif
