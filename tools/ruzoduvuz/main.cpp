// ruzoduvuz: the library's models from the command line, for people who
// have files rather than code. One subcommand per job; exit status 0 on
// success, 1 when an input is refused (nothing written), 2 for a usage
// error.
#include "commands.h"
#include "common.h"

#include <ruzoduvuz/messages.h>

#include <cstdio>
#include <iostream>
#include <new>

namespace {

// The library's messages gathered before a refusal, then the refusal.
int refuse(const std::string& what)
{
    std::string messages = tool::take_library_messages();
    if (!messages.empty() && messages.back() != '\n')
        messages += '\n';
    std::fflush(stdout);
    std::fwrite(messages.data(), 1, messages.size(), stderr);
    std::fprintf(stderr, "ruzoduvuz: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    tool::capture_library_messages();
    CLI::App app{"Neural networks, pattern bases, Kohonen maps and Gaussian networks from "
                 "their files: describe, train, test, run, convert, map, export as C.",
                 "ruzoduvuz"};
    app.set_version_flag("--version", "ruzoduvuz 4.4.0");
    app.require_subcommand(1, 1);
    app.add_option_function<std::string>(
           "--language",
           [](const std::string& name) {
               ruzoduvuz::set_message_language(name == "en"
                                                   ? ruzoduvuz::message_language::english
                                                   : ruzoduvuz::message_language::french);
           },
           "language of the library's messages and warnings: fr (default) or en")
        ->check(CLI::IsMember({"fr", "en"}))
        ->trigger_on_parse();
    tool::add_info(app);
    tool::add_train(app);
    tool::add_test(app);
    tool::add_run(app);
    tool::add_convert(app);
    tool::add_som(app);
    tool::add_export_c(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    } catch (const tool::refusal& e) {
        return refuse(e.what());
    } catch (const ruzoduvuz::fatal_error& e) {
        return refuse(e.what());
    } catch (const std::bad_alloc&) {
        return refuse("out of memory");
    }
    return 0;
}
