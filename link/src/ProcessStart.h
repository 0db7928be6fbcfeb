// ProcessStart.h - starting helper programs without a shell, and the dial-up link check.
#pragma once

#include <string>
#include <vector>

namespace ravhelm {

// Starts program (looked up in PATH when searchPath) with argv[0] = program and the given
// arguments, and lets it go: a detached waiter reaps it. False when it could not start.
bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   bool searchPath);

// Splits a command line at blanks (spaces and tabs); no quoting, no shell.
std::vector<std::string> splitAtBlanks(const std::string& commandLine);

// The folder of the running program (from /proc/self/exe), ending with "/"; empty if unknown.
std::string programFolder();

// True when runDir holds "ppp-<entry>.pid" (entry compared without regard to ASCII letter
// case) naming a live process: the mark pppd leaves for an active link of that name.
bool pppLinkActiveIn(const std::string& runDir, const std::string& entryUtf8);

}  // namespace ravhelm
