// The derivative of a unit's activation function that the learning
// functions use, taken on its activation a: the logistic's a (1 - a), the
// function every unit computes.
#ifndef RUZODUVUZ_NET_LEARNING_DERIVATIVE_H
#define RUZODUVUZ_NET_LEARNING_DERIVATIVE_H

namespace ruzoduvuz {

inline double activation_derivative(double a)
{
    return a * (1 - a);
}

}  // namespace ruzoduvuz

#endif
