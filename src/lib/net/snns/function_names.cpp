// One table of function names for the process, guarded by a mutex: units of
// networks on several threads may take names at once.
#include "net/snns/function_names.h"

#include "net/functions/function_table.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace ruzoduvuz {

namespace {

struct name_table {
    // The computed functions' names come first, so that their numbers are fixed.
    name_table()
    {
        for (const char* name : fixed_function_names) {
            names.push_back(name);
            ids.emplace(name, static_cast<unsigned short>(names.size()));
        }
    }
    std::mutex lock;
    std::deque<std::string> names;  // names[id - 1]; a deque keeps them in place
    std::unordered_map<std::string, unsigned short> ids;
};

name_table& table()
{
    static name_table names;
    return names;
}

}  // namespace

bool function_name_id(const std::string& name, unsigned short& id)
{
    if (name.empty()) {
        id = 0;
        return true;
    }
    if (name.size() > max_function_name)
        return false;
    name_table& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    const auto found = t.ids.find(name);
    if (found != t.ids.end()) {
        id = found->second;
        return true;
    }
    if (t.names.size() >= max_function_names)
        return false;
    t.names.push_back(name);
    id = static_cast<unsigned short>(t.names.size());
    t.ids.emplace(name, id);
    return true;
}

const char* function_name(unsigned short id)
{
    if (id == 0)
        return nullptr;
    name_table& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    return t.names[id - 1].c_str();
}

}  // namespace ruzoduvuz
