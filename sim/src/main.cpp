// corvane-handset: plays a handset on a pseudo-terminal.
//
//   corvane-handset --root DIR --link PATH --control SOCKET [--log FILE] [--get-block N]
//                   [--baud N] [--no-echo] [--model TEXT]
//   corvane-handset --make-sample DESCRIPTION OUTDIR
#include "SampleMaker.h"
#include "Simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Returns the exit status as well as printing, so main can end with "return usage()"; 2 marks a
// wrong command line, 1 a failure in the work itself.
int usage() {
    std::fprintf(stderr,
                 "usage: corvane-handset --root DIR --link PATH --control SOCKET [--log FILE]\n"
                 "                       [--get-block N] [--baud N] [--no-echo]\n"
                 "       corvane-handset --make-sample DESCRIPTION OUTDIR\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // Without this, writing to a socket or pipe whose reader has gone would kill the process;
    // ignored, the write fails with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Needs exactly two arguments after the option; with any other count it falls through to the
    // loop below, which does not know it and prints the usage. An empty answer from makeSample
    // means success, otherwise it is the reason.
    if (argc == 4 && std::strcmp(argv[1], "--make-sample") == 0) {
        std::string why = handset::makeSample(argv[2], argv[3]);
        if (!why.empty()) std::fprintf(stderr, "corvane-handset: %s\n", why.c_str());
        return why.empty() ? 0 : 1;
    }
    handset::SimulatorOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument by moving i on, so the loop does not read a value as an option.
        // An option that comes last gets "", which the check after the loop refuses for root, link
        // and control and atoi turns into 0.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--root") options.root = value();
        else if (arg == "--link") options.link = value();
        else if (arg == "--control") options.control = value();
        else if (arg == "--log") options.log = value();
        else if (arg == "--get-block") options.getBlock = std::atoi(value().c_str());
        else if (arg == "--baud") options.baud = std::atoi(value().c_str());
        else if (arg == "--no-echo") options.echo = false;
        else return usage();
    }
    if (options.root.empty() || options.link.empty() || options.control.empty()) return usage();
    handset::Simulator simulator(options);
    std::string why = simulator.start();
    if (!why.empty()) {
        std::fprintf(stderr, "corvane-handset: %s\n", why.c_str());
        return 1;
    }
    simulator.run();
    return 0;
}
