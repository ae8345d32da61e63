// Why a child per input, and how its coverage comes back.
//
// Inside the fuzzer's process an exit() during an input is reported as a crash
// ("fuzz target exited"), yet exit(1) is the map reader's documented answer to
// a malformed file. So each input first runs in a forked child:
//
// - The child registers an on_exit handler. glibc runs exit handlers in the
//   reverse order of registration, so this one runs before the fuzzer's own
//   and ends the child with _exit(status) after it has recorded the status and
//   copied the coverage counters into a shared page. Only a real call of
//   exit() gets there: a sanitizer ends the process with a bare _exit (status
//   1 by default, which is why the status alone proves nothing) and a signal
//   skips the handlers altogether.
// - The fuzzer reads coverage from the inline 8-bit counters that the
//   compiler places in the section __sancov_cntrs; with the library linked
//   statically, every counter of the library and of the target lies between
//   the linker's __start___sancov_cntrs and __stop___sancov_cntrs. Copying the
//   child's counters over the parent's gives the parent the coverage of the
//   refused input before the fuzzer looks at it.
// - An input the child read without exiting is then run again in the parent,
//   where leak detection and comparison tracing work as usual; an input that
//   made the child fail is run in the parent too, so that the fuzzer itself
//   reports the fault and saves the input.
// - A child that hangs keeps the parent in waitpid until the fuzzer's
//   -timeout alarm reports the input; the child then dies with its parent
//   (PR_SET_PDEATHSIG).
#include "child_run.h"

#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Section bounds defined by the linker (hence the reserved names).
extern "C" {
extern std::uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern std::uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
}

namespace {

// The shared page: this record, then a copy of the counter section.
struct child_report {
    int exit_called;  // set by the exit handler only
    int exit_status;
};

child_report* report = nullptr;
std::uint8_t* copied_counters = nullptr;

std::size_t counter_bytes() {
    return static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
}

void record_exit(int status, void*) {
    std::memcpy(copied_counters, __start___sancov_cntrs, counter_bytes());
    report->exit_status = status;
    report->exit_called = 1;
    _exit(status);
}

void no_death_callback() {}

[[noreturn]] void run_child(void (*read)(const std::string&), const std::string& input,
                            pid_t parent) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(126);
    // The parent reproduces any fault and saves the input; no second artifact.
    __sanitizer_set_death_callback(no_death_callback);
    on_exit(record_exit, nullptr);
    read(input);
    _exit(0);
}

}  // namespace

void prepare_child_runs() {
    if (__start___sancov_cntrs == nullptr || counter_bytes() == 0) {
        std::fputs("no coverage counters: build with -fsanitize=fuzzer-no-link\n", stderr);
        std::abort();
    }
    void* page = mmap(nullptr, sizeof(child_report) + counter_bytes(),
                      PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        std::perror("mmap");
        std::abort();
    }
    report = static_cast<child_report*>(page);
    copied_counters = reinterpret_cast<std::uint8_t*>(report + 1);
}

child_end run_in_child(void (*read)(const std::string&), const std::string& input) {
    report->exit_called = 0;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::abort();
    }
    if (child == 0) run_child(read, input, parent);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("waitpid");
            std::abort();
        }
    }
    if (!WIFEXITED(status)) return child_end::failed;
    if (report->exit_called) {
        if (report->exit_status != 1) return child_end::failed;
        std::memcpy(__start___sancov_cntrs, copied_counters, counter_bytes());
        return child_end::refused;
    }
    return WEXITSTATUS(status) == 0 ? child_end::returned : child_end::failed;
}
