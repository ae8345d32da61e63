// What a network must look like after its reader returned, successfully or
// not: every list target and every link origin names a unit that exists. Each
// check ends the process with abort() so that the fuzzer keeps the input.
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

#endif
