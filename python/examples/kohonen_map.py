"""A 10 x 10 Kohonen map spreads over a ring of points, with a picture.

    python3 kohonen_map.py [--svg]

2000 points spread evenly over the ring between radii 0.5 and 1; the map
starts as a small tangle in the middle and learns from the points in a
shuffled order while its neighbourhood and rate shrink geometrically. The
map is saved to ring.koh; ring.png (with matplotlib) or ring.svg (without
it, or with --svg) shows the code vectors joined to their grid neighbours
over the data.

Exit status 0 when the map has spread over the data: the mean distance
from a point to its nearest code vector is below a tenth of the data's
spread, and the code vectors spread at least half as far as the data.
"""

import sys

import numpy as np

import ruzoduvuz

SIDE = 10
STEPS = 20000


def ring(n, rng):
    """n points spread evenly over the ring between radii 0.5 and 1."""
    angle = 2 * np.pi * rng.uniform(size=n)
    radius = np.sqrt(0.25 + 0.75 * rng.uniform(size=n))
    return np.column_stack([radius * np.cos(angle), radius * np.sin(angle)])


def spread(points):
    """Root mean square distance of the points to their mean."""
    return np.sqrt(((points - points.mean(axis=0)) ** 2).sum(axis=1).mean())


def neighbour_pairs(som):
    """Index pairs of code vectors one grid step apart."""
    c = som.coordinates
    d = ((c[:, None, :] - c[None, :, :]) ** 2).sum(axis=2)
    i, j = np.nonzero(np.triu(d == 1))
    return list(zip(i, j))


def draw_png(som, points, name):
    """The picture with matplotlib; False when it is not installed."""
    try:
        import matplotlib
    except ImportError:
        return False
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    codes = som.codebook
    fig, ax = plt.subplots(figsize=(6, 6))
    ax.scatter(points[:, 0], points[:, 1], s=1, c="#bbb", label="data points")
    for i, j in neighbour_pairs(som):
        ax.plot(codes[[i, j], 0], codes[[i, j], 1], c="#26b", lw=1)
    ax.scatter(codes[:, 0], codes[:, 1], s=12, c="#c33", zorder=3, label="code vectors")
    ax.set_aspect("equal")
    ax.set_title("Kohonen map, 10 x 10 grid, after learning")
    ax.legend(loc="upper right")
    fig.savefig(name, dpi=80)
    plt.close(fig)
    return True


def draw_svg(som, points, name):
    """The same picture as a plain SVG file."""
    lo, hi = points.min() - 0.1, points.max() + 0.1
    size = 600

    def px(v):
        return (v - lo) / (hi - lo) * size

    codes = som.codebook
    parts = [f"<svg xmlns='http://www.w3.org/2000/svg' width='{size}' height='{size}'>",
             "<rect width='100%' height='100%' fill='white'/>"]
    parts += [f"<circle cx='{px(x):.1f}' cy='{size - px(y):.1f}' r='1' fill='#bbb'/>"
              for x, y in points]
    parts += [f"<line x1='{px(codes[i, 0]):.1f}' y1='{size - px(codes[i, 1]):.1f}' "
              f"x2='{px(codes[j, 0]):.1f}' y2='{size - px(codes[j, 1]):.1f}' stroke='#26b'/>"
              for i, j in neighbour_pairs(som)]
    parts += [f"<circle cx='{px(x):.1f}' cy='{size - px(y):.1f}' r='3' fill='#c33'/>"
              for x, y in codes]
    parts.append("</svg>")
    with open(name, "w", encoding="ascii") as out:
        out.write("\n".join(parts) + "\n")


def main():
    """Learns the map, saves it and its picture; the exit status."""
    rng = np.random.default_rng(7)
    points = ring(2000, rng)
    data_spread = spread(points)

    ruzoduvuz.seed(7)
    som = ruzoduvuz.KohonenMap(2, 2)
    som.grid(SIDE, -0.1 * data_spread, 0.1 * data_spread)
    som.codebook = som.codebook + points.mean(axis=0)

    # Neighbourhood (a bound on the squared grid distance) from 25 to 0.5,
    # rate from 0.5 to 0.01, both geometric over the steps.
    t = np.arange(STEPS) / STEPS
    order = points[rng.integers(len(points), size=STEPS)]
    som.learn(order, rate=0.5 * (0.01 / 0.5) ** t, ray=25 * (0.5 / 25) ** t)

    som.save("ring.koh")
    print("map written to ring.koh")
    if "--svg" not in sys.argv[1:] and draw_png(som, points, "ring.png"):
        print("picture written to ring.png")
    else:
        draw_svg(som, points, "ring.svg")
        print("picture written to ring.svg")

    _, dist = som.winners(points, distances=True)
    mean_distance = np.sqrt(dist).mean()
    code_spread = spread(som.codebook)
    print(f"mean distance to the nearest code vector {mean_distance:.4f} "
          f"(bound {0.1 * data_spread:.4f})")
    print(f"spread of the code vectors {code_spread:.3f} (at least {0.5 * data_spread:.3f})")
    return 0 if mean_distance < 0.1 * data_spread and code_spread >= 0.5 * data_spread else 1


if __name__ == "__main__":
    sys.exit(main())
