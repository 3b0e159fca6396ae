// SPDX-License-Identifier: GPL-3.0-or-later
// The pipe to the referee: a node process that reads one JSON event a line and answers each
// with one line.
#ifndef TESTS_SOAK_REFEREE_LINK_H
#define TESTS_SOAK_REFEREE_LINK_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace talvenor::soak {

class RefereeLink {
  public:
    // Starts `node script args...`; Running() tells whether that worked.
    RefereeLink(const std::string& node, const std::string& script,
                const std::vector<std::string>& args);
    ~RefereeLink();
    RefereeLink(const RefereeLink&) = delete;
    RefereeLink& operator=(const RefereeLink&) = delete;

    bool Running() const { return nPid > 0; }
    // Sends one event line and returns the answer line (without its newline); "" when the
    // referee has gone.
    std::string Ask(const std::string& line);

  private:
    pid_t nPid = -1;
    int fdTo = -1, fdFrom = -1;
    std::string pending;  // read past the last answer
};

}  // namespace talvenor::soak

#endif  // TESTS_SOAK_REFEREE_LINK_H
