// Every public operation of every class, its allocations failing one by one:
// after a std::bad_alloc the object is still whole (its counts match its
// arrays, its numbers name its own units), it can be shown, saved, copied
// and used, and nothing leaks. Where an operation builds aside, a failure
// leaves the object exactly as it was.
#include <ruzoduvuz/cchar.h>
#include <ruzoduvuz/gaussian.h>
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/lelm.h>
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/unit.h>

#include "failing_allocation.h"
#include "files.h"
#include "forward_only.h"
#include "kohonen_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

// ---- the replaced global allocation functions ----

namespace {

long countdown = 0;  // allocations left before the one that fails; 0: none
bool failed = false;
std::atomic<std::size_t> largest{0};  // the largest request since the last reset

void* allocate(std::size_t size)
{
    for (std::size_t seen = largest; size > seen && !largest.compare_exchange_weak(seen, size);) {
    }
    if (countdown > 0 && --countdown == 0) {
        failed = true;
        throw std::bad_alloc();
    }
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

// Gives the nothrow forms the same countdown. The function is noexcept, so an exception that got
// out of it would end the process.
void* allocate_nothrow(std::size_t size) noexcept
{
    // A planned failure here still sets failed, although the code that asked for the memory sees
    // only a null pointer.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Arms the n-th allocation from now: 1 fails the very next one, and 0 lets all of them through. It
// stands outside the unnamed namespace to have external linkage, as the operators below must.
void fail_allocation(long n)
{
    countdown = n;
    // Cleared with each arming, so that a failure from an earlier run is not taken for one of this
    // run.
    failed = false;
}

// Tells whether the armed failure took place since the last fail_allocation. It can be true with
// no exception seen by the caller, when the code on the way caught it, and false when fewer than n
// allocations were made.
bool allocation_failed()
{
    return failed;
}

// The largest allocation asked for since the last call, which starts again.
std::size_t largest_allocation()
{
    return largest.exchange(0);
}

// Global replacements serve the whole program, the standard containers and streams included, so
// what those allocate during an operation is counted as well. The array and single forms share one
// source, and each form of delete below must stay matched to it.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate_nothrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate_nothrow(size); }
// free accepts null, as delete must. The sized and nothrow forms below drop their extra argument,
// since malloc's block needs only its address to be released.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using Net = net<double, double>;
using Mlp = mlp<double, double>;
using Pat = pat<double>;

// One row of a sweep table: run changes the object it is given, and name appears in the trace of a
// failed check.
template <class Object>
struct operation {
    const char* name;
    std::function<void(Object&)> run;
};

// Sweeps every operation of the table over objects from make.
template <class Object>
void sweep_all(const std::function<Object()>& make, const std::vector<operation<Object>>& table,
               const std::function<void(const Object&)>& check)
{
    // make returns by value, so every row starts from objects of its own and not from what the row
    // before it left.
    for (const operation<Object>& op : table) {
        // The trace lasts to the end of this turn of the loop, so failures reported from inside
        // the sweep or the check name the operation.
        SCOPED_TRACE(op.name);
        sweep(make, op.run, check);
    }
}

// What os << value writes.
template <class T>
std::string written(const T& value)
{
    std::ostringstream os;
    os << value;
    return os.str();
}

// ---- networks and perceptrons ----

// Gives every weight and bias a distinct value, so that copies and saves
// show what moved.
template <class Network>
void number_weights(Network& n)
{
    // The steps are multiples of 1/8, which a double holds exactly, so no rounding blurs a
    // comparison. A first list with two links gets 0.375 and 0.625, and the unit it leads to gets
    // the bias -0.625; the next list goes on at 0.875.
    double w = 0.125;
    for (int i = 0; i < n.nac(); ++i) {
        for (int e = 0; e < n.l()[i].nl(); ++e)
            n.l()[i].le()[e].set_w(w += 0.25);
        // The bias repeats the last weight of the list with its sign turned, which keeps it apart
        // from the weights, all of them positive.
        n.u()[n.l()[i].ta()].set_bi(-w);
    }
}

template <class Network>
Network sample_network()
{
    // Units 0 and 1 are the inputs, 2 to 4 the hidden layer and 5 the output. The unit numbers
    // written into the operation tables rest on this shape, so a change here has to be carried
    // over to them.
    const int sizes[] = {2, 3, 1};
    Network n("sample", 3, sizes);
    number_weights(n);
    return n;
}

Pat xor_patterns()
{
    // Starts with no patterns and grows by add. Several operations call this function while they
    // run, so the allocations made here are then among those that can fail.
    Pat p("xor", 0, 2, 1);
    const double in[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const double out[4] = {0, 1, 1, 0};
    // The base has one output, so the address of a single double serves as the output vector.
    for (int k = 0; k < 4; ++k)
        p.add(in[k], &out[k]);
    return p;
}

std::string saved(const Net& n)
{
    // The text serves as a fingerprint of the network: two of them are compared where comparing
    // the arrays one by one would be longer.
    std::ostringstream os;
    n.save(os);
    return os.str();
}

// A network whose counts match its arrays and whose lists name its units;
// it can be shown, saved, copied and propagated.
template <class Network>
void check_network(const Network& n)
{
    // The checks run from counts to pointers to contents. Each ASSERT leaves the function when it
    // fails, which keeps the loops and calls further down from reading through a null pointer or
    // outside an array.
    ASSERT_GE(n.nu(), 0);
    ASSERT_GE(n.nac(), 0);
    // The pointer has to be null exactly when the count is 0, so both a count left over after its
    // array is gone and an array with no count are caught.
    ASSERT_EQ(n.u() == nullptr, n.nu() == 0);
    ASSERT_EQ(n.l() == nullptr, n.nac() == 0);
    // Sums the lengths of the lists, to be held against the total that the network keeps
    // separately; an operation cut short between changing a list and changing the total shows up
    // here.
    long long links = 0;
    for (int i = 0; i < n.nac(); ++i) {
        const neur_link<double>& list = n.l()[i];
        ASSERT_GE(list.ta(), 0);
        ASSERT_LT(list.ta(), n.nu());
        ASSERT_EQ(list.le() == nullptr, list.nl() == 0);
        for (int e = 0; e < list.nl(); ++e) {
            // An origin has to name a unit in 0 .. nu() - 1. One left over from a removed unit
            // would make the propagation below read outside the unit array.
            ASSERT_GE(list.le()[e].org(), 0);
            ASSERT_LT(list.le()[e].org(), n.nu());
        }
        links += list.nl();
    }
    EXPECT_EQ(links, n.nl());
    // These calls walk all the arrays, so they come only after the structure has been found whole.
    n.aff();
    const std::string text = saved(n);
    // Copied as Network and not as Net, so that for a perceptron its own copy constructor is
    // tried.
    Network copy(n);
    EXPECT_EQ(saved(copy), text);
    // The propagation runs on the copy because n is const.
    copy.prop();
}

// The operations a perceptron shares with the network graph, on the 2-3-1
// sample; folder holds the files the loads read and the saves write.
template <class Network>
std::vector<operation<Network>> graph_operations(const std::string& folder)
{
    // The source file is written here, while the table is being built, and so exists before a
    // sweep runs a row. The rows capture the paths by value because these strings end when the
    // function returns.
    const std::string source = folder + "/source.net";
    sample_network<Network>().save(source.c_str());
    const std::string target = folder + "/target.net";
    return {
        {"copy", [](Network& n) { const Network copy(n); }},
        {"assign", [](Network& n) { n = Network(); }},
        {"assign_larger",
         [](Network& n) {
             // A shape larger than the sample, so the arrays held before cannot simply be filled
             // again. The other network is built inside the operation, and its allocations take
             // their turn to fail as well.
             const int sizes[] = {3, 4, 2};
             const Network other("other", 3, sizes);
             n = other;
         }},
        {"init",
         [](Network& n) {
             // Unit 2 is fed by units 0 and 1, and unit 3 by unit 2. The lengths in counts, 2 and
             // 1, match the arrays that org points to and add up to the 3 links announced.
             int ta[] = {2, 3};
             int counts[] = {2, 1};
             int first[] = {0, 1};
             int second[] = {2};
             int* org[] = {first, second};
             n.init("init", 4, 3, 2, 2, 1, 3, ta, counts, org);
         }},
        {"pmc",
         [](Network& n) {
             const int sizes[] = {3, 4, 2};
             n.pmc("pmc", 3, sizes);
         }},
        {"empty", [](Network& n) { n.empty(); }},
        {"aff", [](Network& n) { n.aff(); }},
        {"add_neur", [](Network& n) { n.add_neur("added", 1, 1, 2, 3, 0.5, 0.25); }},
        {"del_neur_hidden", [](Network& n) { n.del_neur(3); }},
        {"del_neur_input", [](Network& n) { n.del_neur(0); }},
        {"del_neur_output", [](Network& n) { n.del_neur(5); }},
        {"add_link_new",
         [](Network& n) {
             // Taking the links away first makes the next call build them anew; without it this
             // would be the same case as add_link_existing.
             n.del_link(4);
             n.add_link(4, 2);
         }},
        {"add_link_existing", [](Network& n) { n.add_link(5, 2); }},
        {"del_link", [](Network& n) { n.del_link(3); }},
        {"add_le_new", [](Network& n) { n.add_le(5, 0, 2.0); }},
        {"add_le_existing", [](Network& n) { n.add_le(5, 2, 2.0); }},
        {"del_le", [](Network& n) { n.del_le(5, 3); }},
        {"del_le_last_of_list",
         [](Network& n) {
             // The list of unit 2 holds just the origins 0 and 1, so the second call removes its
             // last element and has to deal with a list that becomes empty.
             n.del_le(2, 0);
             n.del_le(2, 1);
         }},
        {"load_file", [source](Network& n) { n.load(source.c_str()); }},
        {"load_stream",
         [source](Network& n) {
             // Opened inside the operation, so each run reads from the start of the file, and the
             // allocations of the stream itself are among those that fail.
             std::ifstream is(source);
             n.load(is);
         }},
        {"read_operator",
         [source](Network& n) {
             std::ifstream is(source);
             is >> n;
         }},
        {"save_file", [target](Network& n) { n.save(target.c_str()); }},
        {"save_file_exact", [target](Network& n) { n.save(target.c_str(), true); }},
        {"save_stream_exact",
         [](Network& n) {
             std::ostringstream os;
             n.save(os, true);
         }},
        {"save_stream",
         [](Network& n) {
             std::ostringstream os;
             n.save(os);
         }},
        {"write_operator",
         [](Network& n) {
             std::ostringstream os;
             os << n;
         }},
        {"lookups",
         [](Network& n) {
             // The results are dropped: the row is there for what these calls allocate and for the
             // state they leave.
             n.get_neur(n.u()[2]);
             n.get_link(4);
             n.nlink(4);
             n.bytesize();
         }},
        {"prop_pattern", [](Network& n) { n.prop(xor_patterns(), 1); }},
        {"prop", [](Network& n) { n.prop(); }},
        {"rand_w", [](Network& n) { n.rand_w(-1, 1); }},
        {"backprop",
         [](Network& n) {
             double err = 0;
             n.backprop(xor_patterns(), 2, 0.5, 1, &err);
         }},
        {"backprop_with_feedback",
         [](Network& n) {
             double err = 0;
             n.backprop(xor_patterns(), 3, 0.5, 0, &err,
                        [](int c, double) { return c < 1; });
         }},
        {"evaluation",
         [](Network& n) {
             const Pat p = xor_patterns();
             // prop_all gets a bare pointer, so the room has to be right beforehand: one value for
             // each output of each pattern, here 4 * 1 = 4.
             std::vector<double> out(static_cast<std::size_t>(p.np() * n.no()));
             n.prop_all(p, out.data());
             net_score<double> score{};
             n.score(p, score);
             n.score(p, score, 2);
         }},
        {"learn",
         [](Network& n) {
             n.learn(5, 0.5, 0.1);
             n.learn_p(0, 0.5, 0.1);
         }},
        {"af_out",
         [](Network& n) {
             n.af_out(1);
             n.af_out(0);
         }},
        {"renum",
         [](Network& n) {
             // Exchanges the numbers 2 and 4 by way of nu(), which no unit bears: with 6 units, 4
             // goes to 6, 2 to 4 and 6 to 2. Going straight from 2 to 4 would meet a number
             // already taken.
             n.renum(4, n.nu());
             n.renum(2, 4);
             n.renum(n.nu(), 2);
         }},
        {"add_unit_operator", [](Network& n) { n += unit<double>("plus", 2); }},
        {"remove_unit_operator", [](Network& n) { n -= n.u()[3]; }},
        {"add_list_operator", [](Network& n) { n += neur_link<double>(4, 2); }},
        {"add_own_list_operator", [](Network& n) { n += n.l()[1]; }},
        {"sum_and_difference",
         [](Network& n) {
             // The results are held as Net for both kinds of network, and n itself is left as it
             // was.
             const Net plus = n + unit<double>("plus", 1);
             const Net minus = n - n.u()[1];
             const Net linked = n + neur_link<double>(1, 1);
         }},
    };
}

// The fixture supplies the folder in which graph_operations puts its files.
class NetworkAllocations : public TempFolderTest {};

TEST_F(NetworkAllocations, EveryOperationLeavesAWholeNetwork)
{
    // Net has to be named here: it cannot be deduced from plain functions passed where
    // std::function parameters are expected.
    sweep_all<Net>(sample_network<Net>, graph_operations<Net>(dir.string()), check_network<Net>);
}

TEST_F(NetworkAllocations, EveryOperationLeavesAWholePerceptron)
{
    // The same rows run on a perceptron, so the operations written for the graph are tried on an
    // object that also keeps a layer table.
    sweep_all<Mlp>(sample_network<Mlp>, graph_operations<Mlp>(dir.string()), check_network<Mlp>);
}

TEST(PerceptronAllocations, PerceptronOperationsLeaveAWholePerceptron)
{
    // Here the numbers are a layer and a place in it, not the unit numbers of the graph table. The
    // row init_from_own_table hands init the very table that init is about to replace, so the
    // table has to be read before it is let go.
    const std::vector<operation<Mlp>> table = {
        {"construct",
         [](Mlp& m) {
             const int sizes[] = {4, 3, 2};
             m = Mlp("built", 3, sizes);
         }},
        {"init_fresh",
         [](Mlp& m) {
             // Starts from an empty perceptron, so that init is also tried with no earlier arrays
             // to replace.
             int sizes[] = {4, 3, 2};
             m = Mlp();
             m.init("init", 3, sizes);
         }},
        {"init_from_own_table", [](Mlp& m) { m.init("again", m.nc(), m.couch()); }},
        {"add_neur_to_layer", [](Mlp& m) { m.add_neur("h", 1, 0.5, 0.5); }},
        {"add_neur_new_layer", [](Mlp& m) { m.add_neur("o", 3, 0.5, 0.5); }},
        {"add_neur_own_name", [](Mlp& m) { m.add_neur(m.u()[0].nm(), 0, 0, 0); }},
        {"del_neur_in_layer", [](Mlp& m) { m.del_neur(1, 1); }},
        {"del_neur_last_of_layer", [](Mlp& m) { m.del_neur(2, 0); }},
        {"add_link_full",
         [](Mlp& m) {
             // The links between the two layers are removed first, so that add_link has all of
             // them to create.
             m.del_link(1, 2);
             m.add_link(1, 2);
         }},
        {"add_link_of_n",
         [](Mlp& m) {
             m.del_link(2, 0);
             m.add_link(2, 0, 2);
         }},
        {"add_le", [](Mlp& m) { m.add_le(2, 0, 0, 1, 1.5); }},
        {"del_le", [](Mlp& m) { m.del_le(2, 0, 1, 1); }},
        {"trie",
         [](Mlp& m) {
             // Exchanges the numbers of an input and of the output, 0 and 5, through the free
             // number nu(). This gives trie units whose numbers no longer follow the layers; on
             // the untouched sample they would already be in order.
             m.renum(0, m.nu());
             m.renum(5, 0);
             m.renum(m.nu(), 5);
             m.trie();
         }},
        {"prop", [](Mlp& m) { m.prop(); }},
        {"backprop_step",
         [](Mlp& m) {
             // One output, so one wanted value is enough. The propagation has to come before the
             // learning step, which works on the activations it left.
             double t = 1;
             m.prop(xor_patterns(), 2);
             m.backprop(&t, 0.5);
         }},
        {"backprop_run",
         [](Mlp& m) {
             double err = 0;
             m.backprop(xor_patterns(), 2, 0.5, 1, &err);
         }},
        {"reduction", [](Mlp& m) { m.Reduction(); }},
        {"lookups",
         [](Mlp& m) {
             m.get_neur(1, 2);
             m.get_link(2, 0);
         }},
    };
    sweep_all<Mlp>(sample_network<Mlp>, table, check_network<Mlp>);
}

// What a perceptron holds: its file and its layer table.
std::string state(const Mlp& m)
{
    // The layer table is added to the saved text so that a change in it alone still makes two
    // states differ. The sample ends with "layers: 2 3 1".
    std::string text = saved(m) + "layers:";
    for (int k = 0; k < m.nc(); ++k)
        text += " " + std::to_string(m.couch()[k]);
    return text;
}

// Asks for more than a whole object: after a failure the perceptron must be the old one, with no
// mixture of the two accepted.
TEST(PerceptronAllocations, FailedInitPmcAndAssignmentLeaveThePerceptronAsItWas)
{
    const int sizes[] = {3, 4, 2};
    // Built once outside the operation, so that only the allocations of the assignment itself are
    // made to fail.
    const Mlp other("other", 3, sizes);
    const std::vector<operation<Mlp>> table = {
        {"init", [](Mlp& m) { m.init("again", m.nc(), m.couch()); }},
        {"pmc", [&sizes](Mlp& m) { m.pmc("pmc", 3, sizes); }},
        {"assign", [&other](Mlp& m) { m = other; }},
    };
    const std::string before = state(sample_network<Mlp>());
    for (const operation<Mlp>& op : table) {
        SCOPED_TRACE(op.name);
        // A first run with nothing failing gives the text of the finished state. The comparison
        // needs the operation to give the same text each time it completes.
        Mlp done = sample_network<Mlp>();
        op.run(done);
        const std::string after = state(done);
        const std::vector<bool> reached =
            sweep<Mlp>(sample_network<Mlp>, op.run, [&](const Mlp& m) {
                const std::string now = state(m);
                // Both texts are allowed because the check also sees runs that complete; a
                // half-made state matches neither.
                EXPECT_TRUE(now == before || now == after);
            });
        // The last entry is left out, and each one before it must have reached the caller. With 5
        // entries, 0 to 3 are looked at and reported as allocations 1 to 4. Written as n + 1 <
        // size() because size() - 1 would wrap round for an empty result.
        for (std::size_t n = 0; n + 1 < reached.size(); ++n)
            EXPECT_TRUE(reached[n]) << "allocation " << n + 1 << " failed unseen";
    }
}

// ---- list elements and lists ----

void check_list(const neur_link<double>& list)
{
    // The count and the pointer are checked before aff and the copy use them to walk the elements.
    ASSERT_GE(list.nl(), 0);
    ASSERT_EQ(list.le() == nullptr, list.nl() == 0);
    list.aff();
    const neur_link<double> copy(list);
    EXPECT_EQ(copy.nl(), list.nl());
    for (int e = 0; e < list.nl(); ++e)
        EXPECT_EQ(copy.le()[e], list.le()[e]);
}

neur_link<double> sample_list()
{
    // The origins leave gaps, so the rows can add one that is missing (2) as well as add again or
    // delete one that is there (3, in the middle).
    int orgs[] = {1, 3, 5};
    neur_link<double> list(7, 3, orgs);
    for (int e = 0; e < 3; ++e)
        list.le()[e].set_w(0.5 * e);
    return list;
}

// Counts a stream cannot be checked against: a reader that cannot seek
// makes nothing from them, only from what it has read (2000000000 units of
// a network would take 100 GiB, 2000000000 patterns 30 GiB).
TEST(ReadingWithoutASize, AnnouncedCountsAllocateNothing)
{
    std::string network = "SNNS network definition file V1.4-3D\nnetwork name : n\n"
                          "no. of units : 2000000000\nno. of connections : 0\n"
                          "unit definition section :\n\nno. | sites\n----|---\n"
                          "  1 |   | a | 0 | 0 | i | 0, 0, 0 |||\n";
    forward_only buffer(network);
    std::istream pipe(&buffer);
    net<double, double> r;
    message_capture quiet;
    largest_allocation();
    EXPECT_EQ(r.load(pipe), 1);
    EXPECT_LT(largest_allocation(), std::size_t(1) << 20);

    const std::string folder = testing::TempDir() + "/announced_counts";
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/fifo.pat";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        std::ofstream(fifo) << "SNNS pattern definition file V3.2\ngenerated at fev 1997\n\n"
                               "No. of patterns : 2000000000\nNo. of input units : 1\n"
                               "No. of output units : 1\n\n1\n1\n";
    });
    pat<double> base("", 0, 0, 0);
    largest_allocation();
    EXPECT_EQ(base.load(fifo.c_str()), 1);
    EXPECT_LT(largest_allocation(), std::size_t(1) << 20);
    writer.join();
    std::filesystem::remove_all(folder);
}

// How many allocations op makes: the smallest n whose failure it does not
// meet, less one (op must make the same ones on every run).
long allocations_of(const std::function<void()>& op)
{
    long low = 1, high = 1;  // the answer is in [low - 1, high - 1]
    const auto fails_at = [&](long n) {
        fail_allocation(n);
        try {
            op();
        } catch (const std::bad_alloc&) {
        }
        const bool met = allocation_failed();
        fail_allocation(0);
        return met;
    };
    while (fails_at(high))
        high *= 2;
    while (low < high) {
        const long mid = (low + high) / 2;
        if (fails_at(mid))
            low = mid + 1;
        else
            high = mid;
    }
    return low - 1;
}

// A connection line costs the same allocations whatever the order of its
// origins: 2000 pairs in descending order are not put in one at a time.
TEST(NetworkReadingAllocations, LinksInAnyOrderAreNotInsertedOneByOne)
{
    const int sizes[] = {2000, 1};
    net<double, double> wide;
    wide.pmc("wide", 2, sizes);
    std::ostringstream os;
    wide.save(os);
    const std::string ascending = os.str();
    std::string descending = ascending;
    std::string line = "  2001 |      | ";
    for (int org = 2000; org >= 1; --org)
        line += std::to_string(org) + ":0" + (org > 1 ? ", " : "\n");
    const std::size_t at = descending.find("  2001 |      |");
    descending.replace(at, descending.find("\n-------|", at) + 1 - at, line);

    const auto loads = [](const std::string& text) {
        return [text] {
            message_capture quiet;
            std::istringstream in(text);
            net<double, double> back;
            back.load(in);
        };
    };
    message_capture quiet;
    std::istringstream in(descending);
    net<double, double> back;
    ASSERT_EQ(back.load(in), 0);
    ASSERT_EQ(back.nl(), 2000);
    ASSERT_EQ(back.l()[0].le()[1999].org(), 1999);
    EXPECT_LE(allocations_of(loads(descending)), allocations_of(loads(ascending)) + 10);
}

TEST(ListAllocations, EveryOperationLeavesAWholeList)
{
    using List = neur_link<double>;
    // assign_self gives the list itself as the source, so its elements must not be released before
    // they are copied.
    const std::vector<operation<List>> table = {
        {"construct", [](List& l) { l = List(2, 4); }},
        {"construct_with_origins",
         [](List& l) {
             int orgs[] = {0, 2};
             l = List(2, 2, orgs);
         }},
        {"copy", [](List& l) { const List copy(l); }},
        {"assign_self", [](List& l) { l = l; }},
        {"move", [](List& l) { List moved(std::move(l)); }},
        {"init", [](List& l) { l.init(1, 5); }},
        {"init_with_origins",
         [](List& l) {
             int orgs[] = {4, 6};
             l.init(1, 2, orgs);
         }},
        {"add", [](List& l) { l.add(2, 1.0); }},
        {"add_existing", [](List& l) { l.add(3, 1.0); }},
        {"del", [](List& l) { l.del(3); }},
        {"operators",
         [](List& l) {
             // The additions name origins the list lacks, 4 and then 0, and the subtractions ones
             // it holds, 1 and then 3, so each call has a real change to make.
             l += lelm<double>(4, 1.0);
             l -= lelm<double>(1, 0);
             const List plus = l + lelm<double>(0, 2.0);
             const List minus = l - lelm<double>(3, 0);
         }},
        {"aff", [](List& l) { l.aff(); }},
    };
    sweep_all<List>(sample_list, table, check_list);
}

TEST(UnitAllocations, UnitsAndElementsAllocateNothingButTheirDumps)
{
    // set_nm is handed the unit's own name, so source and destination may be the same characters.
    const std::vector<operation<unit<double>>> units = {
        {"set", [](unit<double>& u) { u.set("named", 2, 1, 2, 3, 0.5, 0.25); }},
        {"set_nm", [](unit<double>& u) { u.set_nm(u.nm()); }},
        {"copy", [](unit<double>& u) { u = unit<double>(u); }},
        {"aff", [](unit<double>& u) { u.aff(); }},
    };
    sweep_all<unit<double>>([] { return unit<double>("u", 1, 1, 2, 3, 0.5, 0.25); }, units,
                            [](const unit<double>& u) {
                                u.aff();
                                // Compares a fresh copy with its source, which shows that the copy
                                // constructor and the equality agree on what a unit holds.
                                EXPECT_EQ(unit<double>(u), u);
                            });
    const std::vector<operation<lelm<double>>> elements = {
        {"set", [](lelm<double>& e) { e.set(4, 0.5); }},
        {"aff", [](lelm<double>& e) { e.aff(); }},
    };
    sweep_all<lelm<double>>([] { return lelm<double>(3, 0.25); }, elements,
                            [](const lelm<double>& e) {
                                e.aff();
                                EXPECT_EQ(lelm<double>(e), e);
                            });
}

// ---- pattern bases ----

void check_patterns(const Pat& p)
{
    // Each pattern needs both its rows before aff and the copy read through them. class_name is
    // asked of every pattern, with or without a name, and its answer is dropped.
    ASSERT_GE(p.np(), 0);
    for (int i = 0; i < p.np(); ++i) {
        ASSERT_NE(p.vi()[i], nullptr);
        ASSERT_NE(p.vo()[i], nullptr);
        p.class_name(i);
    }
    p.aff();
    const Pat copy(p);
    // An ASSERT, because the loops below index the copy with the counts of the original.
    ASSERT_EQ(copy.np(), p.np());
    for (int i = 0; i < p.np(); ++i) {
        for (int j = 0; j < p.ni(); ++j)
            EXPECT_EQ(copy.vi()[i][j], p.vi()[i][j]);
        for (int j = 0; j < p.no(); ++j)
            EXPECT_EQ(copy.vo()[i][j], p.vo()[i][j]);
    }
}

class PatternAllocations : public TempFolderTest {};

TEST_F(PatternAllocations, EveryOperationLeavesAWholeBase)
{
    const std::string source = path("source.pat");
    const std::string target = path("target.pat");
    {
        // Lives only in this block, so it is gone before the sweep starts.
        message_capture quiet;
        Pat named = xor_patterns();
        // One pattern gets a class name and the others stay without, so that the rows that load
        // this file meet both kinds.
        named.set_class_name(0, "zero");
        named.save(source.c_str());
    }
    // add_own_pattern, append_self and set_nm pass the base pieces of its own storage. An
    // operation that replaces that storage has to copy from it before releasing it, or it would
    // read freed memory.
    const std::vector<operation<Pat>> table = {
        {"construct", [](Pat& p) { p = Pat("made", 3, 2, 2); }},
        {"construct_from_file", [source](Pat& p) { p = Pat(source.c_str()); }},
        {"copy", [](Pat& p) { const Pat copy(p); }},
        {"assign", [](Pat& p) { p = Pat("other", 5, 1, 3); }},
        {"init", [](Pat& p) { p.init("init", 6, 3, 1); }},
        {"set_np_grow", [](Pat& p) { p.set_np(9); }},
        {"set_np_shrink", [](Pat& p) { p.set_np(2); }},
        {"add",
         [](Pat& p) {
             // The lengths follow the sample's 2 inputs and 1 output; add gets bare pointers and
             // cannot check them.
             const double in[] = {0.5, 0.25};
             const double out[] = {1};
             p.add(in, out);
         }},
        {"add_own_pattern", [](Pat& p) { p.add(p.vi()[1], p.vo()[1]); }},
        {"append", [](Pat& p) { p += xor_patterns(); }},
        {"append_self", [](Pat& p) { p += p; }},
        {"sum", [](Pat& p) { const Pat sum = p + p; }},
        {"set_nm", [](Pat& p) { p.set_nm(p.nm()); }},
        {"class_names",
         [](Pat& p) {
             // Patterns 1 and 3 are named with 2 left out between them. A failure in the second
             // call leaves the first name in place, which still is a whole base.
             p.set_class_name(1, "one");
             p.set_class_name(3, "three");
             p.has_classes();
         }},
        {"load", [source](Pat& p) { p.load(source.c_str()); }},
        {"save", [target](Pat& p) { p.save(target.c_str()); }},
        {"save_exact", [target](Pat& p) { p.save(target.c_str(), true); }},
        {"aff", [](Pat& p) { p.aff(); }},
    };
    sweep_all<Pat>(xor_patterns, table, check_patterns);
}

// ---- maps ----

// Adds a code vector, which stays the caller's (and is released here) when
// the map does not take it.
void add_code_vector(Kohonen& map, Values coord, Values vect, int cls = 0)
{
    std::unique_ptr<VectCode> v(code_vector(std::move(coord), std::move(vect), cls));
    // Ownership passes only on a true answer. If the call refuses the vector or throws, v still
    // holds it and deletes it; letting go before the call would leak it in both cases.
    if (map.AddVectCode(v.get()))
        v.release();
}

Kohonen sample_map()
{
    // Two coordinates and three components, which the vectors below have to match in length. Each
    // has a class of its own, so that a mix-up shows in the written text.
    Kohonen map(2, 3);
    add_code_vector(map, {0, 0}, {1, 2, 3}, 1);
    add_code_vector(map, {0, 1}, {4, 5, 6}, 2);
    add_code_vector(map, {1, 0}, {7, 8, 9}, 3);
    map.UserData = {0.5, 0.25};
    return map;
}

void check_map(const Kohonen& map)
{
    for (const VectCode* v : map.VectCodes) {
        // A vector whose lengths differ from the map's dimensions would be read past its end by
        // the searches.
        ASSERT_EQ(v->Coord.size(), map.NDim);
        ASSERT_EQ(v->Vect.size(), map.NCDim);
    }
    // The map keeps its winner both as a pointer and as an index, and the two must name the same
    // vector. at() throws for an index outside the list, where [] would read beyond it.
    if (map.Winner) {
        EXPECT_EQ(map.VectCodes.at(static_cast<std::size_t>(map.WinnerIndex)), map.Winner);
    }
    map.PrintMap();
    const std::string text = written(map);
    Kohonen copy(map);
    EXPECT_EQ(written(copy), text);
    // As long as the map's own number of components, which change_dims may have altered. The
    // search runs on the copy because map is const.
    const std::vector<double> x(map.NCDim, 0.5);
    copy.FindWinner(&x);
}

class MapAllocations : public TempFolderTest {};

TEST_F(MapAllocations, EveryOperationLeavesAWholeMap)
{
    const std::string file = path("map");
    {
        message_capture quiet;
        sample_map().Save(file.c_str());
    }
    const std::string text = written(sample_map());
    // copy_own_list passes the list that CopyVC is about to replace, so the source must outlast
    // the copying.
    const std::vector<operation<Kohonen>> table = {
        {"construct", [](Kohonen& k) { k = Kohonen(3, 4); }},
        {"copy", [](Kohonen& k) { const Kohonen copy(k); }},
        {"assign", [](Kohonen& k) { k = sample_map(); }},
        {"add_vect_code", [](Kohonen& k) { add_code_vector(k, {2, 2}, {0, 0, 0}); }},
        {"remove_and_delete",
         [](Kohonen& k) {
             // Once the map has given the vector up, taken deletes it. If the map answers false it
             // still holds the vector, and release keeps it from being deleted twice.
             std::unique_ptr<VectCode> taken(k.VectCodes[1]);
             if (!k.RemoveVectCode(taken.get()))
                 taken.release();
             k.DelVectCode(k.VectCodes[0]);
         }},
        {"empty", [](Kohonen& k) { k.Empty(); }},
        {"change_dims", [](Kohonen& k) { k.ChangeDims(1, 1); }},
        {"copy_own_list", [](Kohonen& k) { k.CopyVC(k.VectCodes); }},
        {"copy_other_list",
         [](Kohonen& k) {
             const Kohonen other = sample_map();
             k.CopyVC(other.VectCodes);
         }},
        {"rand_vc", [](Kohonen& k) { k.RandVC(-1, 1); }},
        {"create_uniform", [](Kohonen& k) { k.CreateUniformVC(3, 0, 1); }},
        {"searches",
         [](Kohonen& k) {
             // The squared distances to the three code vectors are 14, 5 and 50, so the second is
             // clearly the nearest and no tie arises.
             const std::vector<double> x = {4, 4, 4};
             k.FindWinner(&x);
             k.Density(&x);
             k.Learn(&x);
             k.ByteSize();
         }},
        {"save", [file](Kohonen& k) { k.Save(file.c_str()); }},
        {"load", [file](Kohonen& k) { k.Load(file.c_str()); }},
        {"write_operator", [](Kohonen& k) { written(k); }},
        {"read_operator",
         [text](Kohonen& k) {
             std::istringstream is(text);
             is >> k;
         }},
        {"prints",
         [](Kohonen& k) {
             k.PrintMap();
             Kohonen::PrintVect(&k.VectCodes[0]->Vect);
         }},
        {"copy_code_vector",
         [](Kohonen& k) {
             const VectCode copy = *k.VectCodes[0];
         }},
    };
    sweep_all<Kohonen>(sample_map, table, check_map);
}

// Standard extraction operators catch an exception thrown while they work and only set badbit.
// This test demands that a failed allocation while a map is read comes out to the caller.
TEST(MapReadingAllocations, FailureReachesTheCallerAndKeepsTheMap)
{
    Kohonen larger = sample_map();
    // Gives the text other code vectors than the sample has, so the old map and the one read
    // cannot be taken for each other.
    larger.CreateUniformVC(4, 0, 1);
    const std::string text = written(larger);
    const std::string before = written(sample_map());
    const std::vector<bool> reached = sweep<Kohonen>(
        sample_map,
        [text](Kohonen& k) {
            std::istringstream is(text);
            is >> k;
        },
        [&](const Kohonen& k) {
            const std::string now = written(k);
            // Either the old map or the complete new one; a map holding some of the vectors read
            // so far matches neither text.
            EXPECT_TRUE(now == before || now == text);
        });
    // Makes sure the loop below looks at one allocation at least; with a single entry it would
    // pass without having tested anything.
    ASSERT_GT(reached.size(), 1u);
    for (std::size_t n = 0; n + 1 < reached.size(); ++n)
        EXPECT_TRUE(reached[n]) << "allocation " << n + 1 << " failed unseen";
}

// A grid that cannot be made leaves the map as it was: all of it or nothing.
TEST(MapGridAllocations, AGridIsMadeWholeOrNotAtAll)
{
    const std::string before = written(sample_map());
    sweep<Kohonen>(
        sample_map, [](Kohonen& k) { k.CreateUniformVC(3, 0, 1); },
        [&](const Kohonen& k) {
            if (written(k) == before)
                return;
            ASSERT_EQ(k.VectCodes.size(), 9u);
            EXPECT_TRUE(k.UserData.empty());
        });
}

// ---- Gaussian kernels and networks ----

void check_kernel(const Gaussian& g)
{
    // Centre and widths come and go together: an operation that fails between their two
    // allocations must not leave one of them without the other.
    ASSERT_EQ(g.center == nullptr, g.sigma == nullptr);
    if (!g.center) {
        EXPECT_EQ(g.dim, 0u);
    }
    // The values themselves may be unset (init leaves them so).
    const Gaussian copy(g);
    // Only the shape is compared, as comparing values that were never set would mean nothing.
    EXPECT_EQ(copy.dim, g.dim);
    EXPECT_EQ(copy.singleSigma, g.singleSigma);
    EXPECT_EQ(copy.center == nullptr, g.center == nullptr);
}

Gaussian sample_kernel()
{
    // Separate widths for the 3 dimensions, so both arrays have several elements to copy.
    Gaussian g(3, false);
    g.randInit(-1, 1, 0.5, 1);
    return g;
}

TEST(GaussianAllocations, EveryOperationLeavesAWholeKernel)
{
    const std::vector<operation<Gaussian>> table = {
        {"construct", [](Gaussian& g) { g = Gaussian(4, true); }},
        {"copy", [](Gaussian& g) { const Gaussian copy(g); }},
        {"assign", [](Gaussian& g) { g = sample_kernel(); }},
        {"init", [](Gaussian& g) { g.init(5, false); }},
        {"clear", [](Gaussian& g) { g.clear(); }},
        {"rand_init",
         [](Gaussian& g) {
             g.randInit(0, 1, 1, 2);
             g.randInitSigma(1, 2);
             g.randInitCenter(0, 1);
         }},
    };
    sweep_all<Gaussian>(sample_kernel, table, check_kernel);
}

GaussNet sample_gauss_net()
{
    GaussNet net;
    // init makes the kernels but leaves their values unset, so the random start has to follow
    // before the network is written or evaluated.
    net.init(2, 3, true);
    net.randInitAll(1, 0.5, 1, 1);
    return net;
}

void check_gauss_net(const GaussNet& net)
{
    // A kernel and its weight share an index in two arrays, so adding or removing has to change
    // both or neither.
    ASSERT_EQ(net.priv->gaussians.size(), net.priv->weights.size());
    for (const Gaussian* g : net.priv->gaussians) {
        ASSERT_NE(g, nullptr);
        check_kernel(*g);
    }
    const std::string text = written(net);
    const GaussNet copy(net);
    EXPECT_EQ(written(copy), text);
    // eval needs an input as long as the kernels' centres. An empty network, or one whose first
    // kernel has another dimension, is therefore not evaluated.
    if (net.nGauss() > 0 && net.gauss(0).dim == net.dim)
        copy.eval(std::vector<double>(net.dim, 0.5));
}

class GaussNetAllocations : public TempFolderTest {};

TEST_F(GaussNetAllocations, EveryOperationLeavesAWholeNetwork)
{
    const std::string file = path("net.gauss");
    // The text and the file come from two separate samples. Nothing compares them, so their random
    // values need not agree.
    const std::string text = written(sample_gauss_net());
    ASSERT_TRUE(sample_gauss_net().save(file.c_str()));
    // Two values, for the sample's dimension of 2.
    const std::vector<double> x = {0.25, -0.5};
    const std::vector<operation<GaussNet>> table = {
        {"construct", [](GaussNet& n) { n = GaussNet(); }},
        {"copy", [](GaussNet& n) { const GaussNet copy(n); }},
        {"assign", [](GaussNet& n) { n = sample_gauss_net(); }},
        {"clear", [](GaussNet& n) { n.clear(); }},
        {"init",
         [](GaussNet& n) {
             n.init(3, 4, false);
             n.randInitAll(1, 0.5, 1, 1);  // init leaves centres and widths unset
         }},
        {"add_gaussian", [](GaussNet& n) { n.addGaussian()->randInit(0, 1, 1, 2); }},
        {"remove_gaussian", [](GaussNet& n) { n.removeGaussian(1); }},
        {"rand_inits",
         [](GaussNet& n) {
             n.randInitAll(1, 0.5, 1, 1);
             n.randInitWeights(0, 0, 0, 1);
             n.randInitCenters(0, -1, 1, 0);
             n.randInitSigma(0, 0.5, 1, 0);
             n.randInitWtSig(0, 0.5, 1, 1);
         }},
        {"learning_rules",
         [x](GaussNet& n) {
             // Each rule goes on from what the one before it left, and a failure in one of them
             // leaves the earlier changes in place, which the check accepts.
             n.learnWeights(x, 1, 0.1, 0, 0);
             n.learnCenters(x, 1, 0.1, 0, 0);
             n.learnSigma(x, 1, 0.1, 0, 0);
             n.learnWtSig(x, 1, 0.1, 0, 0);
             n.learnAll(x, 1, 0.1, 0, 0);
             n.learnMulSig(x, 1, 0.1, 0, 0);
             n.learnCycle(x, 1, 0.1, 0, 0);
         }},
        {"eval", [x](GaussNet& n) { n.eval(x); }},
        {"save", [file](GaussNet& n) { n.save(file.c_str()); }},
        {"load", [file](GaussNet& n) { n.load(file.c_str()); }},
        {"write_operator", [](GaussNet& n) { written(n); }},
        {"read_operator",
         [text](GaussNet& n) {
             std::istringstream is(text);
             is >> n;
         }},
    };
    sweep_all<GaussNet>(sample_gauss_net, table, check_gauss_net);
}

// ---- strings ----

void check_string(const cchar& s)
{
    // An empty string has neither buffer nor size. With a buffer, the text has to be shorter than
    // size, which keeps room for the closing zero.
    ASSERT_EQ(s.buf == nullptr, s.size == 0);
    if (s.buf) {
        EXPECT_LT(std::strlen(s.buf), static_cast<std::size_t>(s.size));
    }
    const cchar copy(s);
    EXPECT_EQ(written(copy), written(s));
}

TEST(StringAllocations, EveryOperationLeavesAWholeString)
{
    // construct_text_and_size gives a text longer than the size beside it, and assign_self a
    // source that is also the target.
    const std::vector<operation<cchar>> table = {
        {"construct_size", [](cchar& s) { s = cchar(8); }},
        {"construct_text", [](cchar& s) { s = cchar("some text"); }},
        {"construct_text_and_size", [](cchar& s) { s = cchar("longer than four", 4); }},
        {"copy", [](cchar& s) { const cchar copy(s); }},
        {"assign_self", [](cchar& s) { s = s; }},
        {"write", [](cchar& s) { written(s); }},
        {"read",
         [](cchar& s) {
             std::istringstream is("word rest");
             is >> s;
         }},
    };
    // The size 12 is more than the 6 letters and the closing zero need, so copies are tried on a
    // buffer with room to spare.
    sweep_all<cchar>([] { return cchar("sample", 12); }, table, check_string);
}

}  // namespace
