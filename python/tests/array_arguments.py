"""Every array argument of the module, each as a call that passes one array
through a conversion and returns what the model then holds or gives. Tests
give the same arguments in other forms (dtypes, layouts) and compare."""

import numpy as np

import ruzoduvuz

X = np.array([[0.1, 0.2], [0.7, 0.4], [0.3, 0.9]])
T = np.array([[0.5], [0.2], [0.8]])


def perceptron():
    net = ruzoduvuz.Perceptron([2, 2, 1])
    net.layer_weights = [np.array([[0.3, -0.2], [0.5, 0.1]]), np.array([[0.4, -0.6]])]
    net.layer_biases = [np.array([0.1, -0.1]), np.array([0.2])]
    return net


def trained(net, inputs, targets):
    ruzoduvuz.seed(7)
    errors = net.train(inputs, targets, cycles=2, rate=0.3)
    return errors, net.weights


def square_map():
    som = ruzoduvuz.KohonenMap(2, 2)
    som.grid(2)
    som.codebook = som.coordinates
    return som


def gauss():
    net = ruzoduvuz.GaussianNetwork(2, 2)
    net.centers = [[0.0, 0.0], [1.0, 1.0]]
    return net


def set_attribute(model, name, value):
    setattr(model, name, value)
    return getattr(model, name)


def learned(som, inputs, rate=0.3, ray=1.0):
    return som.learn(inputs, rate=rate, ray=ray), som.codebook


# name: (the argument's name in messages, call(convert)), the argument
# given through convert.
CALLS = {
    "Network.predict": ("inputs", lambda c: perceptron().predict(c(X))),
    "Network.score inputs": ("inputs", lambda c: perceptron().score(c(X), T).mse),
    "Network.score targets": ("targets", lambda c: perceptron().score(X, c(T)).mse),
    "Network.train inputs": ("inputs", lambda c: trained(perceptron(), c(X), T)),
    "Network.train targets": ("targets", lambda c: trained(perceptron(), X, c(T))),
    "Network.weights": ("weights", lambda c: set_attribute(perceptron(), "weights",
                                                           c(perceptron().weights))),
    "Network.biases": ("biases", lambda c: set_attribute(perceptron(), "biases",
                                                         c(np.full(5, 0.25)))),
    "Perceptron.layer_weights": ("weights of layer 1", lambda c: set_attribute(
        perceptron(), "layer_weights", [c(np.full((2, 2), 0.5)), np.full((1, 2), 0.5)])),
    "Perceptron.layer_biases": ("biases of layer 1", lambda c: set_attribute(
        perceptron(), "layer_biases", [c(np.full(2, 0.5)), np.full(1, 0.5)])),
    "PatternBase inputs": ("inputs", lambda c: ruzoduvuz.PatternBase(c(X), T).inputs),
    "PatternBase targets": ("targets", lambda c: ruzoduvuz.PatternBase(X, c(T)).targets),
    "KohonenMap.learn": ("inputs", lambda c: learned(square_map(), c(X))),
    "KohonenMap.learn rate": ("rate", lambda c: learned(square_map(), X,
                                                        rate=c(np.full(3, 0.3)))),
    "KohonenMap.learn ray": ("ray", lambda c: learned(square_map(), X, ray=c(np.full(3, 1.0)))),
    "KohonenMap.winners": ("inputs", lambda c: square_map().winners(c(X), distances=True)),
    "KohonenMap.density": ("inputs", lambda c: square_map().density(c(X))),
    "KohonenMap.add coordinates": ("coordinates",
                                   lambda c: add_code(c(np.array([5.0, 6.0])), np.zeros(2))),
    "KohonenMap.add components": ("components",
                                  lambda c: add_code(np.zeros(2), c(np.array([5.0, 6.0])))),
    "KohonenMap.codebook": ("codebook", lambda c: set_attribute(square_map(), "codebook",
                                                                c(np.eye(4, 2)))),
    "KohonenMap.coordinates": ("coordinates", lambda c: set_attribute(
        square_map(), "coordinates", c(np.eye(4, 2)))),
    "KohonenMap.user_data": ("user_data", lambda c: set_attribute(square_map(), "user_data",
                                                                  c(X[0]))),
    "GaussianNetwork.predict": ("inputs", lambda c: gauss().predict(c(X))),
    "GaussianNetwork.train inputs": ("inputs", lambda c: gauss().train(c(X), T[:, 0], eta=0.1)),
    "GaussianNetwork.train targets": ("targets",
                                      lambda c: gauss().train(X, c(T[:, 0]), eta=0.1)),
    "GaussianNetwork.centers": ("centers", lambda c: set_attribute(gauss(), "centers",
                                                                   c(X[:2]))),
    "GaussianNetwork.widths": ("widths", lambda c: set_attribute(gauss(), "widths", c(T[:2]))),
    "GaussianNetwork.weights": ("weights", lambda c: set_attribute(gauss(), "weights",
                                                                   c(T[:2, 0]))),
}


def add_code(coordinates, components):
    som = ruzoduvuz.KohonenMap(2, 2)
    som.add(coordinates, components)
    return som.coordinates, som.codebook


def as_bytes(result):
    """A result (arrays, numbers, tuples of them) as bytes to compare."""
    if isinstance(result, (tuple, list)):
        return b"".join(as_bytes(r) for r in result)
    return np.asarray(result).tobytes()


def plain(a):
    return np.asarray(a, dtype=float)


def misaligned(a):
    """a as float64 at an odd address: a view one byte into a buffer."""
    a = plain(a)
    buffer = np.zeros(a.size * 8 + 1, np.uint8)
    view = buffer[1:].view(np.float64).reshape(a.shape)
    view[...] = a
    assert not view.flags.aligned
    return view
