// ruzoduvuz train NET PATTERNS -o OUT: trains a network with a learning
// function (the file's, or one named) or by the on-line rule at a rate, and
// saves it, keeping the best network on a held-out base when one is given.
#include "commands.h"
#include "common.h"
#include "progress.h"

#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/random.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace tool {

namespace {

unsigned chosen_seed = 0;
unsigned seed_source() { return chosen_seed; }

}  // namespace

void add_train(CLI::App& app)
{
    struct options {
        std::string net, patterns, out, validate, function;
        std::vector<double> params;
        columns choice;
        int cycles = 1000, patience = 0, threads = 1;
        double rate = 0.5, init = 0;
        std::optional<unsigned> seed;
        bool exact = false, shuffle = false;
    };
    auto o = std::make_shared<options>();
    CLI::App* c = app.add_subcommand(
        "train", "Trains a network on a pattern base and saves it: with the learning "
                 "function its file names (or --function), or with --rate by on-line "
                 "back-propagation, the patterns in a fresh random order each cycle.");
    c->add_option("NET", o->net, "SNNS network file to start from")->required();
    c->add_option("PATTERNS", o->patterns, "SNNS pattern file or table to train on")->required();
    c->add_option("-o,--output", o->out, "the network file to write")->required();
    add_column_options(*c, o->choice);
    c->add_option("--cycles", o->cycles, "cycles over the whole base (default 1000)")
        ->check(CLI::NonNegativeNumber);
    CLI::Option* rate = c->add_option(
        "--rate", o->rate, "on-line back-propagation at this rate, patterns in random order");
    CLI::Option* function = c->add_option(
        "--function", o->function,
        "the learning function (Std_Backpropagation, BackpropMomentum, BackpropBatch, "
        "BackpropWeightDecay, Rprop, Quickprop, SCG) instead of the file's");
    c->add_option("--params", o->params,
                  "the learning function's parameters in the simulator's order (default: "
                  "its usual ones)")
        ->needs(function);
    c->add_flag("--shuffle", o->shuffle,
                "with a learning function: the patterns of each cycle in a random order");
    rate->excludes(function);
    c->add_option("--init-weights", o->init,
                  "first draw every weight and bias in [-R, R] (default: keep the file's)")
        ->check(CLI::PositiveNumber);
    c->add_option("--seed", o->seed, "seed of every random draw, for repeatable runs");
    CLI::Option* validate = c->add_option(
        "--validate", o->validate, "held-out base: the network best on it is saved");
    c->add_option("--patience", o->patience,
                  "with --validate: stop after K cycles without a better held-out error")
        ->needs(validate)
        ->check(CLI::PositiveNumber);
    c->add_option("--threads", o->threads,
                  "threads that share the base (functions that update once a cycle) and "
                  "evaluate the held-out base")
        ->check(CLI::PositiveNumber);
    c->add_flag("--exact", o->exact, "reals as the shortest text that reads back the same");
    c->callback([o, rate] {
        // The on-line rule's error is absolute, the learning functions' squared.
        const bool by_rate = rate->count() > 0;
        if (o->seed) {
            chosen_seed = *o->seed;
            ruzoduvuz::set_seed_source(seed_source);
        }
        ruzoduvuz::mlp<double, double> n = load_network(o->net);
        const ruzoduvuz::pat<double> p = load_patterns(o->patterns, for_network(o->choice, n));
        require_widths(n, p, o->patterns);
        std::optional<ruzoduvuz::pat<double>> held_out;
        if (!o->validate.empty()) {
            held_out.emplace(load_patterns(o->validate, for_network(o->choice, n)));
            require_widths(n, *held_out, o->validate);
        }
        pass_on_warnings();
        if (o->init > 0)
            n.rand_w(-o->init, o->init);
        if (o->seed)
            std::srand(*o->seed);  // the order --shuffle draws
        if (!o->function.empty())
            n.set_learning_function(
                o->params.empty()
                    ? ruzoduvuz::learning_function(o->function)
                    : ruzoduvuz::learning_function(o->function, o->params.data(),
                                                   int(o->params.size())));

        const double values = double(p.np()) * double(p.no());
        progress shown(o->cycles);
        std::optional<ruzoduvuz::mlp<double, double>> best;
        double best_error = 0, error = 0, held_out_error = 0;
        int best_cycle = -1, done = 0;
        auto on_cycle = [&](int cycle, double summed) {
            done = cycle + 1;
            error = values > 0 ? summed / values : 0;
            if (!held_out) {
                shown.update(done, error);
                return true;
            }
            ruzoduvuz::net_score<double> s{};
            n.score(*held_out, s, o->threads);
            held_out_error = by_rate ? s.mae : s.mse;
            if (best_cycle < 0 || held_out_error < best_error) {
                best.emplace(n);
                best_error = held_out_error;
                best_cycle = cycle;
            }
            const bool go_on = o->patience == 0 || cycle - best_cycle < o->patience;
            shown.update(done, error, held_out_error, !go_on);
            return go_on;
        };
        const int refused =
            by_rate ? n.backprop(p, o->cycles, o->rate, 0, nullptr, on_cycle)
                    : n.train(p, o->cycles, 0, nullptr, on_cycle, {o->threads, o->shuffle});
        if (refused)
            throw refusal("training refused");
        shown.finish();
        const ruzoduvuz::mlp<double, double>& kept = best ? *best : n;
        if (kept.save(o->out.c_str(), o->exact))
            throw refusal("cannot write " + o->out);
        take_library_messages();
        const std::string rule = by_rate ? "the on-line rule at rate " + exact(o->rate)
                                         : n.learning_function().name();
        std::printf("%d cycles of %s, mean %s error %s", done, rule.c_str(),
                    by_rate ? "absolute" : "squared", exact(error).c_str());
        if (best)
            std::printf(", best held-out error %s after cycle %d", exact(best_error).c_str(),
                        best_cycle + 1);
        std::printf("; saved %s\n", o->out.c_str());
    });
}

}  // namespace tool
