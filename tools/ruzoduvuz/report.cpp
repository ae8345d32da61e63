#include "report.h"

#include <cstdio>

namespace tool {

namespace {

bool plain(const report& r)
{
    return !r.is_object() && !r.is_array();
}

std::string value_text(const report& r)
{
    if (r.is_string())
        return r.get<std::string>();
    if (r.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < r.size(); ++i)
            text += (i ? ", " : "") + value_text(r[i]);
        return text + "]";
    }
    return r.dump();
}

// Numbers on one line; texts, which may hold commas, one a line.
bool all_numbers(const report& r)
{
    for (const auto& item : r)
        if (!item.is_number() && !item.is_boolean() && !item.is_null())
            return false;
    return true;
}

void add_members(std::string& text, const report& r, const std::string& indent)
{
    for (const auto& [key, value] : r.items()) {
        if (plain(value) || (value.is_array() && all_numbers(value))) {
            text += indent + key + ": " + value_text(value) + "\n";
        } else if (value.is_object()) {
            text += indent + key + ":\n";
            add_members(text, value, indent + "  ");
        } else {
            text += indent + key + ":\n";
            for (const auto& item : value) {
                if (!item.is_object()) {
                    text += indent + "  - " + value_text(item) + "\n";
                    continue;
                }
                // The first member on the dash's line, the others under it.
                std::string nested;
                add_members(nested, item, indent + "    ");
                if (nested.size() >= indent.size() + 4)
                    nested.replace(indent.size() + 2, 2, "- ");
                text += nested;
            }
        }
    }
}

}  // namespace

std::string report_text(const report& r)
{
    std::string text;
    add_members(text, r, "");
    return text;
}

void print_report(const report& r, bool json)
{
    const std::string text = json ? r.dump() + "\n" : report_text(r);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace tool
