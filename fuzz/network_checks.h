// What a network must look like after its reader returned: whether or not the
// load succeeded, every list target and every link origin names a unit that
// exists; after a successful load, the counts it keeps match what it holds.
// Each check ends the process with abort() so that the fuzzer keeps the input.
#ifndef RUZODUVUZ_FUZZ_NETWORK_CHECKS_H
#define RUZODUVUZ_FUZZ_NETWORK_CHECKS_H

#include <ruzoduvuz/net.h>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "network left inconsistent: %s\n", what);
    std::abort();
}

inline void check_references(const net<double, double>& n) {
    if (n.nu() < 0 || n.nac() < 0) broken("negative count");
    if (n.nac() > 0 && n.l() == nullptr) broken("lists counted but absent");
    if (n.nu() > 0 && n.u() == nullptr) broken("units counted but absent");
    for (int k = 0; k < n.nac(); ++k) {
        const neur_link<double>& list = n.l()[k];
        if (list.ta() < 0 || list.ta() >= n.nu()) broken("list target out of range");
        for (int e = 0; e < list.nl(); ++e) {
            const int origin = list.le()[e].org();
            if (origin < 0 || origin >= n.nu()) broken("link origin out of range");
        }
    }
}

inline void check_counts(const net<double, double>& n) {
    long links = 0;
    for (int k = 0; k < n.nac(); ++k) links += n.l()[k].nl();
    if (links != n.nl()) broken("link count differs from the links held");
    int inputs = 0;
    int outputs = 0;
    for (int i = 0; i < n.nu(); ++i) {
        inputs += n.u()[i].t() == 0;
        outputs += n.u()[i].t() == 2;
    }
    if (inputs != n.ni() || outputs != n.no()) broken("unit counts differ from the types");
}

#endif
