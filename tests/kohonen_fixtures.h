// Building blocks for the Kohonen map tests.
#ifndef RUZODUVUZ_TESTS_KOHONEN_FIXTURES_H
#define RUZODUVUZ_TESTS_KOHONEN_FIXTURES_H

#include <ruzoduvuz/kohonen.h>

#include <utility>
#include <vector>

using Values = std::vector<double>;

// A new code vector, ready to be handed to Kohonen::AddVectCode.
inline VectCode* code_vector(Values coord, Values vect, int cls = 0)
{
    auto* v = new VectCode;
    v->Coord = std::move(coord);
    v->Vect = std::move(vect);
    v->Class = cls;
    return v;
}

#endif
