"""The progress display of train(progress=True)."""

import sys
import time


class Progress:
    """One line of progress for a training run of cycles cycles.

    With tqdm installed, a tqdm bar on sys.stderr. Otherwise, on a terminal,
    one line that rewrites itself ("\\r"); elsewhere (a log, a pipe) plain
    lines, about twenty for the whole run, with no control characters.
    Each shows the cycles done, the rate in cycles per second, the last error
    and the time left.
    """

    def __init__(self, cycles, stream=None):
        self.cycles = cycles
        self.stream = sys.stderr if stream is None else stream
        self.start = time.monotonic()
        self.bar = None
        try:
            from tqdm import tqdm
        except ImportError:
            self.terminal = self.stream.isatty()
            self.every = max(1, cycles // 20)
        else:
            self.bar = tqdm(total=cycles, unit="cycle", file=self.stream)

    def update(self, cycle, error):
        """Shows that cycle (counted from 1) has ended with the given error."""
        if self.bar is not None:
            self.bar.update(cycle - self.bar.n)
            self.bar.set_postfix(error=f"{error:.6g}", refresh=False)
            return
        if not self.terminal and cycle % self.every != 0 and cycle != self.cycles:
            return
        elapsed = time.monotonic() - self.start
        rate = cycle / elapsed if elapsed > 0 else float("inf")
        left = (self.cycles - cycle) / rate if rate > 0 else 0.0
        line = (f"cycle {cycle}/{self.cycles}  {rate:.1f} cycles/s  "
                f"error {error:.6g}  {left:.1f} s left")
        if self.terminal:
            self.stream.write("\r" + line + "\x1b[K")
        else:
            self.stream.write(line + "\n")
        self.stream.flush()

    def close(self):
        """Ends the display (a line end after the rewritten line)."""
        if self.bar is not None:
            self.bar.close()
        elif self.terminal:
            self.stream.write("\n")
            self.stream.flush()
