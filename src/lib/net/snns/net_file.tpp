// net<T,U>: SNNS network definition files (V1.4-3D), written as a fixed
// subset of the format and read by searching for the format's keywords.
// Included by net.cpp.
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/text_input.h>

#include "catalogue/catalogue.h"
#include "util/atomic_file.h"
#include "util/buffer_failure.h"
#include "util/classic_locale.h"
#include "util/input_file.h"
#include "util/exact_array.h"
#include "util/forward_window.h"
#include "util/read_number.h"
#include "util/write_real.h"
#include "util/stream_size.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>
#include "util/messages.h"
#include "util/line_report.h"
#include "net/snns/function_names.h"
#include "net/snns/snns_units.h"

namespace ruzoduvuz {

namespace {

const char snns_unit_rule[] =
    "----|----------|----------|----------|----------|----|----------|----------|----------|-------\n";
const char snns_default_rule[] =
    "---------|----------|----|--------|-------|--------------|-------------\n";
const char snns_connection_rule_start[] = "-------|------|";

// Reals take 8 characters at least, right-aligned: in the stream's
// floating-point format (the stream's precision is set to 5 by save), or
// as the shortest text that reads back to the same value.
template <class V>
void write_snns_real(std::ostream& os, V value, bool exact)
{
    if (exact)
        write_shortest_real(os, value, 8);
    else
        write_real(os, value, 8);
}

// Reads a number (or a character or a word) with blanks and line ends
// before it skipped, then turns skipping off again. False when the read
// fails. Numbers are read straight from the stream buffer, as `is >> value`
// would read them.
template <class V>
bool read_skipping_blanks(std::istream& is, V& value)
{
    is.setf(std::ios_base::skipws);
    if constexpr (std::is_same_v<V, int> || std::is_same_v<V, double>) {
        number_reader read(is);
        read(value);
    } else {
        is >> value;
    }
    is.unsetf(std::ios_base::skipws);
    return !is.fail();
}

// Copies up to max characters of the current line into buffer (which holds
// max + 1) and terminates it; the line end is left in the stream.
void read_line_start(std::istream& is, char* buffer, int max)
{
    int length = 0;
    while (length < max) {
        const int c = is.peek();
        if (c == std::char_traits<char>::eof() || c == '\n')
            break;
        buffer[length++] = static_cast<char>(is.get());
    }
    buffer[length] = '\0';
}

// Searches for each keyword in turn: 0 when all were found, 1 otherwise.
int skip_to(std::istream& is, const char* keyword, int times = 1)
{
    for (int i = 0; i < times; ++i)
        if (cherche(&is, keyword))
            return 1;
    return 0;
}

// Puts the pairs of one target line into its list, which is new and empty,
// as add() would have put them one by one: in ascending order of origin, an
// origin listed again keeping the weight of its last pair, with add()'s
// message for each repetition in the order of the file. The pairs are
// sorted once (and not at all when they ascend, as save() writes them), so
// that a line costs O(L log L) whatever its order.
template <class U>
void fill_in_order(neur_link<U>& list, std::vector<lelm<U>>& pairs)
{
    const auto by_origin = [&](std::size_t a, std::size_t b) {
        return pairs[a].org() < pairs[b].org();
    };
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    if (!std::is_sorted(order.begin(), order.end(), by_origin))
        std::stable_sort(order.begin(), order.end(), by_origin);
    std::vector<lelm<U>> links;
    std::vector<std::size_t> repeated;  // places in the file of the pairs listed again
    for (std::size_t k = 0; k < order.size(); ++k) {
        const lelm<U>& pair = pairs[order[k]];
        if (!links.empty() && links.back().org() == pair.org()) {
            links.back().set_w(pair.w());
            repeated.push_back(order[k]);
        } else {
            links.push_back(pair);
        }
    }
    std::sort(repeated.begin(), repeated.end());
    for (std::size_t k : repeated)
        say(message_out(), msg::net_link_repeated, pairs[k].org(), list.ta());
    if (!links.empty()) {
        list.init(list.ta(), static_cast<int>(links.size()));
        std::copy(links.begin(), links.end(), list.le());
    }
    pairs.clear();
}

// The lists of the connection section, gathered aside by target as they are
// read, then put into the network at once in ascending order of target,
// where add_link() would have inserted them one by one.
template <class U>
class gathered_lists {
public:
    explicit gathered_lists(int units)
        : lists_(static_cast<std::size_t>(units)), started_(static_cast<std::size_t>(units))
    {
    }

    bool has(int ta) const { return started_[ta] != 0; }

    // The new, empty list of ta, which has none yet.
    neur_link<U>& start(int ta)
    {
        started_[ta] = 1;
        ++count_;
        lists_[ta].set_ta(ta);
        return lists_[ta];
    }

    // Makes the gathered lists the network's (which has none) and nl the
    // number of their links, once; nothing changes when none was started.
    void move_into(std::unique_ptr<neur_link<U>[]>& l, int& nac, int& nl)
    {
        if (count_ == 0)
            return;
        l = exact_array<neur_link<U>>(count_);
        nac = 0;
        nl = 0;
        for (std::size_t ta = 0; ta < lists_.size(); ++ta) {
            if (!started_[ta])
                continue;
            nl += lists_[ta].nl();
            l[nac++] = std::move(lists_[ta]);
        }
    }

private:
    std::vector<neur_link<U>> lists_;  // by target
    std::vector<char> started_;
    int count_ = 0;
};

// Reads a count after its keyword: 0, or 1 after the message.
int read_count(std::istream& is, std::streamoff start, const char* keyword, int& count)
{
    if (skip_to(is, keyword)) {
        report_here(is, start, phrase(msg::net_reason_end_without, keyword));
        return 1;
    }
    if (!read_skipping_blanks(is, count)) {
        report_here(is, start, phrase(msg::net_reason_number_after, keyword));
        return 1;
    }
    if (count < 0) {
        report_here(is, start, phrase(msg::net_reason_non_negative_after, keyword));
        return 1;
    }
    return 0;
}

// Skips blanks and line ends; true when a number follows, as every target
// line of the connection section begins.
bool target_line_follows(std::istream& is)
{
    int c = is.peek();
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        is.get();
        c = is.peek();
    }
    return (c >= '0' && c <= '9') || c == '+';
}

// True at the end of the stream or before a dashed rule.
bool section_end_follows(std::istream& is)
{
    if (is.peek() == std::char_traits<char>::eof())
        return true;
    if (is.peek() != '-')
        return false;
    is.get();
    const bool rule = is.peek() == '-';
    is.unget();
    return rule;
}

// True when nothing but blanks is left on the line: a target line without
// pairs, as save() writes an empty list.
bool line_ends_here(std::istream& is)
{
    int c = is.peek();
    while (c == ' ' || c == '\t' || c == '\r') {
        is.get();
        c = is.peek();
    }
    return c == '\n' || c == std::char_traits<char>::eof();
}

// Reads what follows a pair into next: a comma when another pair follows;
// otherwise the line's pairs end there (at a line end, blanks or other
// text). False when the file ends on the line first, the weight just read
// perhaps cut short: the file was cut.
bool read_after_pair(std::istream& is, char& next)
{
    if (!(is >> next))
        return false;
    const auto blank = [](int c) { return c == ' ' || c == '\t' || c == '\r'; };
    if (!blank(next))
        return true;
    while (blank(is.peek()))
        is.get();
    return is.peek() != std::char_traits<char>::eof();
}

// The site column of a target line, up to and with its closing bar, its
// blanks trimmed; false when the line has no bar there.
bool read_site_column(std::istream& is, std::string& site)
{
    site.clear();
    for (int c = is.get(); c != '|'; c = is.get()) {
        if (c == std::char_traits<char>::eof() || c == '\n')
            return false;
        site += static_cast<char>(c);
    }
    site = snns::trimmed(site);
    return true;
}

// Warns about a learning function the library does not know: kept for
// save(), refused by train().
inline void warn_about_function(const learning_function& f)
{
    if (f.kind() == learning_kind::unknown)
        say(message_out(), msg::net_warn_unknown_learning_function, f.name());
}

// Warns about what the file asks that the library does not compute: the
// special units, trained like the others; Act_LogisticTbl, computed as the
// exact logistic; and every function the library only keeps (of a non-input
// unit for activations), each naming its units (file numbers).
template <class T>
void warn_about_units(const unit<T>* units, int count, const std::vector<int>& special)
{
    if (!special.empty())
        say(message_out(), msg::net_warn_special_units, snns::number_runs(special));
    snns::name_uses tables;
    snns::name_uses kept;
    for (int i = 0; i < count; ++i) {
        if (units[i].t() != 0 && units[i].act() == act_function::logistic_table)
            tables.add(units[i].act_func(), i + 1);
        if (units[i].t() != 0 && units[i].act() == act_function::kept)
            kept.add(units[i].act_func(), i + 1);
        if (units[i].out() == out_function::kept)
            kept.add(units[i].out_func(), i + 1);
    }
    tables.warn(message_out(), msg::net_warn_table_as_logistic);
    kept.warn(message_out(), msg::net_warn_function_kept);
}

// The function names a file brings: no more than max_file_function_names
// distinct ones, so that no file takes the process's table for itself.
class file_function_names {
public:
    // False when unit v brings one name too many.
    template <class T>
    bool add(const unit<T>& v)
    {
        for (const char* name : {v.act_func(), v.out_func()})
            if (name)
                names_.insert(name);
        return names_.size() <= max_file_function_names;
    }

private:
    std::unordered_set<const char*> names_;  // the table's texts, one per name
};

// Once watching and unless kept, gives back the names the network's units
// keep without computing them when it goes: a refused file leaves no name
// behind in the process (the units keep all else they read, the functions
// they compute too, whose names the process keeps anyway).
template <class N>
class names_given_back {
public:
    explicit names_given_back(N& network) : network_(network) {}
    ~names_given_back()
    {
        if (!watching_ || kept_)
            return;
        for (int i = 0; i < network_.nu(); ++i) {
            auto& v = network_.u()[i];
            if (v.act() == act_function::kept)
                v.set_act_func(nullptr);
            if (v.out() == out_function::kept)
                v.set_out_func(nullptr);
        }
    }
    void watch() { watching_ = true; }
    void keep() { kept_ = true; }

private:
    N& network_;
    bool watching_ = false;
    bool kept_ = false;
};

// True when text holds a line end, after which the reader would see another
// line, or a character of stop. (A CR is read back with the rest.)
bool breaks_line(const char* text, const char* stop = "")
{
    for (; *text; ++text)
        if (*text == '\n' || std::strchr(stop, *text))
            return true;
    return false;
}

// Why the network cannot be written so that load() reads it back, or "":
// a name over several lines, a unit name that would split its line's
// columns, a bias or a weight that is not a finite number (the reader takes
// none). Unit outputs are not read back, and may be anything.
template <class T, class U>
std::string unwritable(const char* name, const unit<T>* units, int nu,
                       const neur_link<U>* lists, int nac)
{
    if (breaks_line(name))
        return phrase(msg::net_refusal_name_lines);
    for (int i = 0; i < nu; ++i) {
        if (breaks_line(units[i].nm(), "|"))
            return phrase(msg::net_refusal_unit_name, i);
        if (!std::isfinite(units[i].bi()))
            return phrase(msg::net_refusal_bias, i);
    }
    for (int k = 0; k < nac; ++k)
        for (int j = 0; j < lists[k].nl(); ++j)
            if (!std::isfinite(lists[k].le()[j].w()))
                return phrase(msg::net_refusal_weight, lists[k].le()[j].org(), lists[k].ta());
    return "";
}

}  // namespace

template <class T, class U>
int net<T, U>::save(const char* file) const
{
    return save(file, false);
}

template <class T, class U>
int net<T, U>::save(std::ostream& os) const
{
    return save(os, false);
}

template <class T, class U>
int net<T, U>::save(const char* file, bool exact) const
{
    atomic_file out(file);
    if (!out.is_open()) {
        say(message_out(), msg::cannot_open_file, file);
        return 1;
    }
    // The default form goes through the stream form a derived class may replace.
    if (exact ? save(out.stream(), true) : save(out.stream()))
        return 1;
    if (!out.commit()) {
        say(message_out(), msg::net_cannot_write_file, file, out.reason());
        return 1;
    }
    return 0;
}

template <class T, class U>
int net<T, U>::save(std::ostream& os, bool exact) const
{
    if (os.fail()) {
        say(message_out(), msg::net_stream_not_open);
        return 1;
    }
    const std::string refusal = unwritable(name_, u_.get(), nu_, l_.get(), nac_);
    if (!refusal.empty()) {
        say(message_out(), msg::net_unwritable, refusal);
        return 1;
    }
    const classic_locale numbers(os);
    os.precision(5);
    os << "SNNS network definition file V1.4-3D\n"
          "generated at Thu May 09 10:11:49 1996\n\n"
          "network name : " << name_ << "\n"
          "source files :\n"
          "no. of units : " << nu_ << "\n"
          "no. of connections : " << nl_ << "\n"
          "no. of unit types : 0\nno. of site types : 0\n\n\n"
          "learning function : " << function_.name() << "\n"
          "update function : Topological_Order\n\n\n"
          "unit default section :\n\n"
          "act      | bias     | st | subnet | layer | act func     | out func\n"
       << snns_default_rule
       << " 0.00000 |  0.00000 | h  |      0 |     1 | Act_Logistic | Out_Identity\n"
       << snns_default_rule
       << "\n\nunit definition section :\n\n"
          "no. | typeName | unitName | act      | bias     | st | position | act func | out func | sites\n"
       << snns_unit_rule;

    const unit<T>* const units = u_.get();
    for (int i = 0; i < nu_; ++i) {
        const unit<T>& v = units[i];
        os << std::setw(3) << i + 1 << " |          | " << std::setw(8) << v.nm() << " | ";
        write_snns_real(os, v.o(), exact);
        os << " | ";
        write_snns_real(os, v.bi(), exact);
        os << " | " << (v.t() == 0 ? "i  | " : v.t() == 2 ? "o  | " : "h  | ")
           << std::setw(2) << v.x() << "," << std::setw(2) << v.y() << "," << std::setw(2)
           << v.z() << " |";
        if (v.act_func())
            os << ' ' << v.act_func() << ' ';
        os << '|';
        if (v.out_func())
            os << ' ' << v.out_func() << ' ';
        os << "|\n";
    }

    os << snns_unit_rule << "\n\n"
       << "connection definition section :\n\n"
          "target | site | source:weight\n"
       << snns_connection_rule_start << std::string(108, '-') << "\n";
    const neur_link<U>* const lists = l_.get();
    for (int k = 0; k < nac_; ++k) {
        const lelm<U>* const links = lists[k].le();
        os << " " << std::setw(5) << lists[k].ta() + 1 << " |      | ";
        for (int j = 0; j < lists[k].nl(); ++j) {
            if (j > 0)
                os << (j % 8 == 0 ? ", \n                " : ", ");
            os << std::setw(3) << links[j].org() + 1 << ":";
            write_snns_real(os, links[j].w(), exact);
        }
        os << "\n";
    }
    os << snns_connection_rule_start << std::string(112, '-') << "\n";
    // A stream that failed on the way (a full disk behind a file stream)
    // shows it at the latest once its buffer is written out.
    if (!os.flush()) {
        say(message_out(), msg::net_stream_failed);
        return 1;
    }
    return 0;
}

template <class T, class U>
int net<T, U>::load(const char* file)
{
    say(message_out(), msg::net_loading, file);
    input_file in(file);
    if (!in.is_open()) {
        say(message_out(), msg::file_not_found, file);
        return 1;
    }
    return load(in.stream());
}

template <class T, class U>
int net<T, U>::load(std::istream& is)
try {
    if (is.fail()) {
        say(message_out(), msg::net_stream_bad);
        return 1;
    }
    // A stream that cannot seek is read through a window that steps back
    // over what was just read and counts its lines, as a file does.
    if (bytes_left(is) < 0 && is.rdbuf() && !dynamic_cast<forward_window*>(is.rdbuf())) {
        forward_window window(is.rdbuf());
        std::istream forward(&window);
        forward.flags(is.flags());
        const int status = net<T, U>::load(forward);
        is.flags(forward.flags());
        is.setstate(forward.rdstate());
        return status;
    }
    const classic_locale numbers(is);
    // Keyword searches and single characters must see blanks and line ends;
    // skipping is turned on only around numeric reads.
    is.unsetf(std::ios_base::skipws);
    // Messages name lines counted from here.
    const std::streamoff start = read_offset(is);

    if (skip_to(is, "network name : ")) {
        report_here(is, start, phrase(msg::net_reason_end_without, "network name : "));
        return 1;
    }
    char name[12];
    read_line_start(is, name, 11);

    // Counts are checked before anything is made from them: a unit line
    // takes more than one character, so a count beyond what the stream
    // still holds cannot be true.
    int units = 0;
    int links = 0;
    if (read_count(is, start, "no. of units :", units))
        return 1;
    const long long left = bytes_left(is);
    if (left >= 0 && units > left) {
        report_here(is, start, phrase(msg::net_reason_units_beyond_file, units));
        return 1;
    }
    if (read_count(is, start, "no. of connections :", links))
        return 1;

    snns::defaults<T> defaults;
    if (snns::read_sections_before_units(is, defaults)) {
        report_here(is, start, phrase(msg::net_reason_end_without, "unit definition section :"));
        return 1;
    }
    // Past the column titles and the rule under them.
    if (skip_to(is, "sites") || skip_to(is, "\n", 2)) {
        report_here(is, start, phrase(msg::net_reason_end_before_units));
        return 1;
    }

    // The units are read aside, then made the network's in one piece, with
    // no links until lists are read, so that the count always matches them
    // however the reading ends. On a stream that cannot tell its size the
    // units are made as their lines are read, never from the announced
    // count; a refusal among the unit lines then leaves the network as it
    // was, where a file leaves the units read so far (the others default).
    std::vector<unit<T>> read;
    if (left >= 0)
        read.reserve(static_cast<std::size_t>(units));
    int inputs = 0, outputs = 0, first_output = 0;
    names_given_back<net<T, U>> names_of_a_refused_file(*this);
    const auto place_units = [&] {
        init(name, units, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
        // The file's learning function with its usual parameters (files hold
        // none); a name the library does not know is kept for save().
        function_ = defaults.learning.empty() ? ruzoduvuz::learning_function()
                                              : ruzoduvuz::learning_function(defaults.learning);
        std::copy(read.begin(), read.end(), u_.get());
        ni_ = inputs;
        no_ = outputs;
        fo_ = first_output;
        names_of_a_refused_file.watch();
    };
    const auto refuse_units = [&] {
        if (left >= 0)
            place_units();
        return 1;
    };
    file_function_names file_names;
    std::vector<int> special;  // file numbers of SNNS special units
    for (int i = 0; i < units; ++i) {
        int number = 0;
        if (!read_skipping_blanks(is, number) || number != i + 1) {
            report_here(is, start, phrase(msg::net_reason_unit_line_expected,
                                          phrase(msg::net_unit_phrase, i + 1)));
            return refuse_units();
        }
        snns::unit_line<T> line;
        if (snns::read_unit_columns(is, start, i + 1, defaults, line))
            return refuse_units();
        if (line.type == 0)
            ++inputs;
        if (line.type == 2 && outputs++ == 0)
            first_output = i;
        if (line.special)
            special.push_back(i + 1);
        read.emplace_back(line.name, line.type, line.x, line.y, line.z, line.bias, T(0));
        if (read.back().set_act_func(line.given.act.c_str()) ||
            read.back().set_out_func(line.given.out.c_str())) {
            report_line(is, start, read_offset(is) - 1,  // the line just read
                        phrase(msg::net_reason_function_name_too_long,
                               phrase(msg::net_unit_phrase, i + 1)));
            return refuse_units();
        }
        if (!file_names.add(read.back())) {
            report_line(is, start, read_offset(is) - 1,
                        phrase(msg::net_reason_too_many_function_names,
                               max_file_function_names, i + 1));
            return refuse_units();
        }
    }
    place_units();
    read.clear();

    // A network without links may have no connection section at all.
    if (skip_to(is, "connection definition section :") && links > 0) {
        report_here(is, start,
                    phrase(msg::net_reason_end_without, "connection definition section :"));
        return 1;
    }
    if (is.eof()) {
        names_of_a_refused_file.keep();
        warn_about_function(function_);
        warn_about_units(u_.get(), nu_, special);
        return 0;
    }
    if (skip_to(is, "weight")) {
        report_here(is, start, phrase(msg::net_reason_end_without_title));
        return 1;
    }
    // The rest of the title line and the rule under it, if they are there.
    skip_to(is, "\n", 2);

    // Every target line of the section, whatever the announced number of
    // pairs. Unit numbers outside 1..units are refused before any link is
    // made.
    int pairs = 0;
    std::vector<lelm<U>> pending;
    gathered_lists<U> gathered(units);
    std::string site;
    std::string refusal;
    while (refusal.empty() && target_line_follows(is)) {
        int target = 0;
        if (!read_skipping_blanks(is, target) || target < 1 || target > units) {
            refusal = phrase(msg::net_reason_target_out_of_range, target, units);
            break;
        }
        if (skip_to(is, "|") || !read_site_column(is, site)) {
            refusal = phrase(msg::net_reason_site_column_expected);
            break;
        }
        if (!site.empty()) {
            refusal = phrase(msg::net_reason_sites, site, phrase(msg::net_unit_phrase, target));
            break;
        }
        if (gathered.has(target - 1)) {
            // A second line for the same target: add_link() writes its
            // message and resets the list read before.
            gathered.move_into(l_, nac_, nl_);
            net<T, U>::add_link(target - 1, 0);
            report_here(is, start, phrase(msg::net_reason_second_target_line, target));
            return 1;
        }
        // The line's links, added as add_le() adds them; the list is new.
        neur_link<U>& list = gathered.start(target - 1);
        char next = line_ends_here(is) ? '\0' : ',';
        while (next == ',') {
            int origin = 0;
            U weight = 0;
            if (!read_skipping_blanks(is, origin) || origin < 1 || origin > units) {
                refusal = phrase(msg::net_reason_source_out_of_range, origin, units);
                break;
            }
            if (skip_to(is, ":") || !read_skipping_blanks(is, weight)) {
                refusal = phrase(msg::net_reason_weight_expected, origin);
                break;
            }
            pending.emplace_back(origin - 1, weight);
            ++pairs;
            if (!read_after_pair(is, next)) {
                refusal = phrase(msg::net_reason_end_in_target_line, target);
                break;
            }
        }
        fill_in_order(list, pending);
    }
    // Short of the announced pairs, only the closing rule or the end of the
    // file may end the section: other text is a target line that cannot be
    // read, not the end of the links.
    if (refusal.empty() && pairs < links && !section_end_follows(is))
        refusal = phrase(msg::net_reason_target_number_expected);
    // The lists read, completed or begun, are the network's however the
    // section ended.
    gathered.move_into(l_, nac_, nl_);
    if (nac_ == 0)
        nl_ = 0;  // not the announced count: no link was listed
    if (!refusal.empty()) {
        report_here(is, start, refusal);
        return 1;
    }
    if (pairs != links)
        say(message_out(), msg::net_warn_pair_count, pairs, links);

    // The closing rule.
    std::string rule;
    read_skipping_blanks(is, rule);
    names_of_a_refused_file.keep();
    warn_about_function(function_);
    warn_about_units(u_.get(), nu_, special);
    return 0;
} catch (const std::ios_base::failure&) {
    // The stream's buffer refused a read: the network holds what was read.
    buffer_failed(is);
    return 1;
}

template <class T, class U>
std::ostream& operator<<(std::ostream& os, const net<T, U>& r)
{
    r.save(os);
    return os;
}

template <class T, class U>
std::istream& operator>>(std::istream& is, net<T, U>& r)
{
    r.load(is);
    return is;
}

}  // namespace ruzoduvuz
