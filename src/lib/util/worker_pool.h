// Helper threads kept from one parallel call to the next, so that a call
// that shares its work out does not pay for starting threads each time
// (that start can cost more than a whole evaluation of a pattern base).
#ifndef RUZODUVUZ_UTIL_WORKER_POOL_H
#define RUZODUVUZ_UTIL_WORKER_POOL_H

#include <functional>

namespace ruzoduvuz {

// Runs work(1) .. work(helpers) on kept threads and work(0) on the calling
// thread, and returns true once every one of them has returned. Returns
// false at once, having run nothing, when the kept threads are busy with
// another call, when more helpers are asked for than the processor has
// cores, when they cannot be used in this process (a child made by fork
// after they started), or when the system refuses to start them; the
// caller then starts threads of its own. work must not throw.
bool run_on_kept_threads(int helpers, const std::function<void(int)>& work);

}  // namespace ruzoduvuz

#endif
