// The names of activation and output functions that units carry from SNNS
// network files. Each distinct name is kept once for the whole process, so
// that a unit holds a small number and stays a plain value.
#ifndef RUZODUVUZ_NET_FUNCTION_NAMES_H
#define RUZODUVUZ_NET_FUNCTION_NAMES_H

#include <string>

namespace ruzoduvuz {

// The longest name kept, and how many distinct names the process keeps.
constexpr std::size_t max_function_name = 255;
constexpr unsigned max_function_names = 65535;

// The number standing for name: 0 for "" (no name), otherwise from 1.
// False, id unchanged, when name is longer than max_function_name or the
// table is full.
bool function_name_id(const std::string& name, unsigned short& id);

// The name numbered id, or null for 0.
const char* function_name(unsigned short id);

}  // namespace ruzoduvuz

#endif
