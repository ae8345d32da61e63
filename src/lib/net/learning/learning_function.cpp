// The learning functions by name, their usual parameters, and the value
// that holds a choice.
#include <ruzoduvuz/learning.h>

#include <algorithm>

namespace ruzoduvuz {

namespace {

struct named_kind {
    const char* name;
    learning_kind kind;
};

constexpr named_kind known_functions[] = {
    {"Std_Backpropagation", learning_kind::std_backpropagation},
    {"BackpropMomentum", learning_kind::backprop_momentum},
    {"BackpropBatch", learning_kind::backprop_batch},
    {"BackpropWeightDecay", learning_kind::backprop_weight_decay},
    {"Rprop", learning_kind::rprop},
    {"Quickprop", learning_kind::quickprop},
    {"SCG", learning_kind::scg},
};

learning_kind kind_of(const std::string& name)
{
    for (const named_kind& f : known_functions)
        if (name == f.name)
            return f.kind;
    return learning_kind::unknown;
}

}  // namespace

learning_function::learning_function() : learning_function("Std_Backpropagation") {}

learning_function::learning_function(const std::string& name)
    : name_(name), kind_(kind_of(name)), parameters_(usual_parameters(kind_))
{
}

learning_function::learning_function(const std::string& name,
                                     std::initializer_list<double> parameters)
    : learning_function(name, parameters.begin(), static_cast<int>(parameters.size()))
{
}

learning_function::learning_function(const std::string& name, const double* parameters,
                                     int count)
    : name_(name), kind_(kind_of(name)), parameters_{}
{
    std::copy_n(parameters, std::clamp(count, 0, max_parameters), parameters_.begin());
}

std::array<double, learning_function::max_parameters>
learning_function::usual_parameters(learning_kind kind)
{
    switch (kind) {
    case learning_kind::std_backpropagation:
    case learning_kind::backprop_batch:
        return {0.2, 0, 0, 0, 0};
    case learning_kind::backprop_momentum:
        return {0.2, 0.5, 0.1, 0, 0};
    case learning_kind::backprop_weight_decay:
        return {0.2, 0.0001, 0, 0, 0};
    case learning_kind::quickprop:
        return {0.2, 1.75, 0.0001, 0, 0};
    case learning_kind::rprop:
    case learning_kind::scg:
    case learning_kind::unknown:
        break;
    }
    return {0, 0, 0, 0, 0};
}

bool learning_function::per_epoch() const
{
    return kind_ == learning_kind::backprop_batch || kind_ == learning_kind::rprop ||
           kind_ == learning_kind::quickprop || kind_ == learning_kind::scg;
}

bool learning_function::operator==(const learning_function& other) const
{
    return name_ == other.name_ && parameters_ == other.parameters_;
}

}  // namespace ruzoduvuz
