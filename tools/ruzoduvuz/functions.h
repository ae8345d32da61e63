// Which activation and output functions the library computes, as the
// program reports them.
#ifndef RUZODUVUZ_TOOL_FUNCTIONS_H
#define RUZODUVUZ_TOOL_FUNCTIONS_H

namespace tool {

/// The names a unit with no function name of its own computes with.
constexpr const char* own_activation = "Act_Logistic";
constexpr const char* own_output = "Out_Identity";

/// Whether the library computes the activation (output) function a unit
/// carries (by its SNNS name; null stands for the library's own).
bool activation_computed(const char* name);
bool output_computed(const char* name);

}  // namespace tool

#endif
