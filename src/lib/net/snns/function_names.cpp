// One table of function names for the process. Looking a name up, entering
// it and taking it out go under a mutex: units of networks on several
// threads may take names at once. A unit copied or destroyed only counts
// its hold up or down, without the mutex: the slots stay where they are for
// the whole process, in blocks made once, so that a number finds its slot
// without a lookup.
#include "net/snns/function_names.h"

#include "net/functions/function_table.h"

#include <ruzoduvuz/unit.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ruzoduvuz {

namespace {

struct slot {
    std::string name;
    std::atomic<unsigned> holds{0};
    bool fixed = false;
};

constexpr unsigned block_size = 256;
constexpr unsigned block_count = (max_function_names + 1 + block_size - 1) / block_size;

struct name_table {
    // The computed functions' names come first, fixed, so that their numbers
    // tell the functions (function_table.h).
    name_table()
    {
        unsigned short id;
        for (const char* name : fixed_function_names)
            take(name, id, true);
    }

    std::mutex lock;
    // Slot of number id at blocks[id / block_size][id % block_size]; number
    // 0 stands for no name and has no slot in use.
    std::atomic<slot*> blocks[block_count] = {};
    std::vector<std::unique_ptr<slot[]>> owned;  // the blocks, freed should making the table fail
    std::unordered_map<std::string, unsigned short> ids;
    std::vector<unsigned short> free;  // numbers whose names are gone
    unsigned next = 1;                 // the lowest number never used

    slot& at(unsigned short id) noexcept
    {
        return blocks[id / block_size].load(std::memory_order_acquire)[id % block_size];
    }

    // A number for a new name, under the lock; 0 when the table is full.
    unsigned short new_id()
    {
        if (!free.empty()) {
            const unsigned short id = free.back();
            free.pop_back();
            return id;
        }
        if (next > max_function_names)
            return 0;
        std::atomic<slot*>& block = blocks[next / block_size];
        if (!block.load(std::memory_order_relaxed)) {
            owned.reserve(owned.size() + 1);
            owned.emplace_back(new slot[block_size]);
            block.store(owned.back().get(), std::memory_order_release);
        }
        return static_cast<unsigned short>(next++);
    }

    bool take(const std::string& name, unsigned short& id, bool fixed)
    {
        if (name.empty()) {
            id = 0;
            return true;
        }
        if (name.size() > max_function_name)
            return false;
        std::lock_guard<std::mutex> hold(lock);
        const auto found = ids.find(name);
        if (found != ids.end()) {
            slot& s = at(found->second);
            s.holds.fetch_add(1, std::memory_order_relaxed);
            s.fixed = s.fixed || fixed;
            id = found->second;
            return true;
        }
        if (free.empty() && next > max_function_names)
            return false;
        // Everything that may fail comes before the number is taken.
        std::string kept = name;
        const auto entry = ids.emplace(name, 0).first;
        unsigned short made;
        try {
            made = new_id();
        } catch (...) {
            ids.erase(entry);
            throw;
        }
        slot& s = at(made);
        s.name = std::move(kept);
        s.fixed = fixed;
        s.holds.store(1, std::memory_order_relaxed);
        entry->second = made;
        id = made;
        return true;
    }
};

// Never destroyed: units in static storage may give their names back after
// every other static object has gone.
name_table& table()
{
    static name_table* const names = new name_table;
    return *names;
}

}  // namespace

bool hold_function_name(const std::string& name, unsigned short& id)
{
    return table().take(name, id, false);
}

void hold_function_name(unsigned short id) noexcept
{
    if (id != 0)
        table().at(id).holds.fetch_add(1, std::memory_order_relaxed);
}

void release_function_name(unsigned short id) noexcept
{
    if (id == 0)
        return;
    name_table& t = table();
    slot& s = t.at(id);
    if (s.holds.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // The last hold has gone, unless the name was taken again meanwhile,
    // which the lookup does under the lock.
    std::lock_guard<std::mutex> hold(t.lock);
    if (s.holds.load(std::memory_order_relaxed) != 0 || s.fixed || s.name.empty())
        return;
    t.ids.erase(s.name);
    s.name.clear();
    s.name.shrink_to_fit();
    try {
        t.free.push_back(id);
    } catch (...) {
        // Without room in the free list the number is not used again; the
        // table loses one number of its 65535, nothing else.
    }
}

const char* function_name(unsigned short id) noexcept
{
    if (id == 0)
        return nullptr;
    return table().at(id).name.c_str();
}

function_name_ref::function_name_ref(const function_name_ref& other) noexcept : id_(other.id_)
{
    hold_function_name(id_);
}

function_name_ref& function_name_ref::operator=(const function_name_ref& other) noexcept
{
    // The new hold first: other may be this very reference.
    hold_function_name(other.id_);
    release_function_name(id_);
    id_ = other.id_;
    return *this;
}

function_name_ref::~function_name_ref()
{
    release_function_name(id_);
}

void function_name_ref::replace(unsigned short id) noexcept
{
    release_function_name(id_);
    id_ = id;
}

}  // namespace ruzoduvuz
