// Every public header of the library.
#ifndef RUZODUVUZ_RUZODUVUZ_H
#define RUZODUVUZ_RUZODUVUZ_H

#include <ruzoduvuz/functions.h>
#include <ruzoduvuz/unit.h>
#include <ruzoduvuz/lelm.h>
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/random.h>
#include <ruzoduvuz/text_input.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/gaussian.h>
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/cchar.h>
#include <ruzoduvuz/maths.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/simd.h>

#endif
