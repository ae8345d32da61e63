// How a whole-base evaluation is cut up: how many blocks of patterns it
// makes, and how many threads share them. Threads pay only when a block's
// work outweighs handing blocks to the kept helper threads, so the speed of
// recent blocks is measured and kept.
#ifndef RUZODUVUZ_NET_EVALUATION_THREADS_H
#define RUZODUVUZ_NET_EVALUATION_THREADS_H

namespace ruzoduvuz {

// Blocks of pattern_block patterns that np patterns make (np >= 0), for
// any np an int holds.
int block_count(int np);

// The threads that share `blocks` blocks of block_ns nanoseconds each (on
// one thread): of 1 .. the most allowed, the count that is expected to
// finish first, each hand-off to helpers counted, the fewest of equals. The
// most allowed is `asked` (0: no bound of the caller's; below 0 counts as
// 1), and never more than the blocks or the processors this process may run
// on.
int evaluation_threads(int asked, int blocks, double block_ns);

// The nanoseconds a block of `work` link evaluations (links and units, each
// for the block's patterns) is expected to take, from what was last
// measured by record_block_speed.
double expected_block_ns(double work);
// Keeps that blocks of `work` link evaluations in all took `ns` nanoseconds
// on one thread.
void record_block_speed(double work, double ns);
// Keeps that an evaluation of `blocks` blocks of block_ns nanoseconds each
// took `ns` on `threads` threads, so that the hand-off cost expected follows
// what the machine gives: a threaded call that took longer than its share
// of blocks raises it; each call on one thread brings it back towards the
// least it can be.
void record_evaluation(int blocks, int threads, double block_ns, double ns);

}  // namespace ruzoduvuz

#endif
