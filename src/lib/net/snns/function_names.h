// The names of activation and output functions that units carry from SNNS
// network files. Each distinct name is kept once for the whole process, so
// that a unit holds a small number and stays a small value; a name is held
// by the units that carry it (function_name_ref, in unit.h, counts them)
// and goes with the last of them, so that no file, loaded or refused, leaves
// names behind. The computed functions' names are entered first, fixed.
#ifndef RUZODUVUZ_NET_FUNCTION_NAMES_H
#define RUZODUVUZ_NET_FUNCTION_NAMES_H

#include <cstddef>
#include <string>

namespace ruzoduvuz {

// The longest name kept; how many distinct names the process holds at once;
// how many distinct names one network file may bring.
constexpr std::size_t max_function_name = 255;
constexpr unsigned max_function_names = 65535;
constexpr unsigned max_file_function_names = 1024;

// A new hold on name: its number in id, 0 for "" (no name), otherwise from
// 1. The caller gives the hold back with release_function_name(id). False,
// id unchanged, when name is longer than max_function_name or the table is
// full.
bool hold_function_name(const std::string& name, unsigned short& id);

// One more hold on id, which the caller holds already (a copy); nothing for 0.
void hold_function_name(unsigned short id) noexcept;

// One hold less on id; the name goes with its last hold, unless fixed.
// Nothing for 0.
void release_function_name(unsigned short id) noexcept;

// The name numbered id, which the caller holds, or null for 0.
const char* function_name(unsigned short id) noexcept;

}  // namespace ruzoduvuz

#endif
