"""A Gaussian network fits a noisy curve, is saved, loaded back and drawn.

    python3 curve_fit.py [--svg]

80 samples of f(x) = sin(2x) + 0.4 sin(5x) on [-3, 3] with noise of +-0.03;
10 single-width kernels spread evenly over the data, each as wide as the
spacing, weights 0. The alternating schedule ("cycle": blocks of weight,
width and centre steps, ten passes over the samples per block) trains them
for 3000 passes in a shuffled order. The network is saved to curve.gauss
and loaded back; curve.png (with matplotlib) or curve.svg (without it, or
with --svg) shows the samples, the target curve, the loaded network's fit
and the kernel centres.

Exit status 0 when the loaded network gives exactly the trained network's
outputs and the largest error against f on a fine grid is below 0.1.
"""

import sys

import numpy as np

import ruzoduvuz

KERNELS = 10
PASSES = 3000


def target(x):
    """The curve the samples come from."""
    return np.sin(2 * x) + 0.4 * np.sin(5 * x)


def samples(n, lo, hi, rng):
    """n samples at jittered, increasing x in [lo, hi], with noise of +-0.03."""
    x = lo + (hi - lo) * (np.arange(n) + rng.uniform(size=n)) / n
    return x[:, None], target(x) + 0.06 * (rng.uniform(size=n) - 0.5)


def spread_kernels(lo, hi):
    """A network whose kernels sit evenly over [lo, hi], as wide as their spacing."""
    net = ruzoduvuz.GaussianNetwork(1, KERNELS)
    spacing = (hi - lo) / (KERNELS - 1)
    net.centers = (lo + spacing * np.arange(KERNELS))[:, None]
    net.widths = np.full((KERNELS, 1), spacing)
    net.weights = np.zeros(KERNELS)
    return net


def draw_png(net, x, t, grid, name):
    """The picture with matplotlib; False when it is not installed."""
    try:
        import matplotlib
    except ImportError:
        return False
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(8, 5))
    ax.plot(grid[:, 0], target(grid[:, 0]), c="#999", lw=4, label="target curve")
    ax.plot(grid[:, 0], net.predict(grid), c="#c33", lw=2, label="network output")
    ax.scatter(x[:, 0], t, s=9, c="#26b", zorder=3, label="training samples")
    bottom = t.min() - 0.1 * np.ptp(t)
    ax.scatter(net.centers[:, 0], np.full(len(net), bottom), s=25, c="#393",
               label="kernel centres")
    ax.set_title("Gaussian network fit (10 kernels), loaded from curve.gauss")
    ax.set_xlabel("x")
    ax.set_ylabel("output")
    ax.legend(loc="upper right")
    fig.savefig(name, dpi=80)
    plt.close(fig)
    return True


def draw_svg(net, x, t, grid, name):
    """The same picture as a plain SVG file."""
    width, height = 800, 500
    ys = np.concatenate([t, target(grid[:, 0])])
    lo_y, hi_y = ys.min() - 0.2, ys.max() + 0.2

    def px(v):
        return (v - grid[0, 0]) / (grid[-1, 0] - grid[0, 0]) * width

    def py_(v):
        return height - (v - lo_y) / (hi_y - lo_y) * height

    def line(xs, values, colour, stroke):
        points = " ".join(f"{px(a):.1f},{py_(b):.1f}" for a, b in zip(xs, values))
        return (f"<polyline points='{points}' fill='none' stroke='{colour}' "
                f"stroke-width='{stroke}'/>")

    parts = [f"<svg xmlns='http://www.w3.org/2000/svg' width='{width}' height='{height}'>",
             "<rect width='100%' height='100%' fill='white'/>",
             line(grid[:, 0], target(grid[:, 0]), "#999", 4),
             line(grid[:, 0], net.predict(grid), "#c33", 2)]
    parts += [f"<circle cx='{px(a):.1f}' cy='{py_(b):.1f}' r='3' fill='#26b'/>"
              for a, b in zip(x[:, 0], t)]
    parts += [f"<circle cx='{px(c):.1f}' cy='{height - 10}' r='5' fill='#393'/>"
              for c in net.centers[:, 0]]
    parts.append("</svg>")
    with open(name, "w", encoding="ascii") as out:
        out.write("\n".join(parts) + "\n")


def main():
    """Fits, saves, loads and draws the network; the exit status."""
    rng = np.random.default_rng(1)
    x, t = samples(80, -3.0, 3.0, rng)
    net = spread_kernels(x.min(), x.max())

    ruzoduvuz.GaussianNetwork.cycle_period = 10 * len(x)
    for step in range(PASSES):
        order = rng.permutation(len(x))
        net.train(x[order], t[order], "cycle", eta=0.05, eta_center=0.01, eta_sigma=0.01)
        if step % 500 == 0:
            print(f"pass {step:4d}: largest error at the samples "
                  f"{np.abs(net.predict(x) - t).max():.4f}")

    # Every real is written in full: the loaded network computes the same bits.
    net.save("curve.gauss")
    loaded = ruzoduvuz.GaussianNetwork.load("curve.gauss")
    grid = np.linspace(x.min(), x.max(), 601)[:, None]
    same = np.count_nonzero(loaded.predict(grid) == net.predict(grid))
    print(f"loaded back from curve.gauss: {len(loaded)} kernels, the same output at "
          f"{same} of {len(grid)} points")

    if "--svg" not in sys.argv[1:] and draw_png(loaded, x, t, grid, "curve.png"):
        print("picture written to curve.png")
    else:
        draw_svg(loaded, x, t, grid, "curve.svg")
        print("picture written to curve.svg")

    error = np.abs(loaded.predict(grid) - target(grid[:, 0])).max()
    print(f"largest error against the curve {error:.4f} (bound 0.1)")
    return 0 if same == len(grid) and error < 0.1 else 1


if __name__ == "__main__":
    sys.exit(main())
