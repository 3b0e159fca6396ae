// SPDX-License-Identifier: GPL-3.0-or-later
// The soak driver: plays a range of whole games, each refereed by chess.js, in one or several
// worker processes, and prints games, moves, refusals and verdicts by kind.
//   talvenor_soak [--mode hvh|hvc] [--level 1..10|all] [--games N] [--first N] [--seed N|random]
//                 [--jobs N] [--max-plies N] [--unlit PERCENT] [--replay "e2e4 e7e5 ..."]
//                 [--node PATH] [--referee PATH]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "soak/referee_link.h"
#include "soak/soak_player.h"

namespace talvenor::soak {

namespace {

using Counts = std::map<std::string, long long>;
using Firsts = std::array<FirstDisagreement, kVerdictDisagreementKinds>;

// What a worker counted, and the first disagreement of each kind it saw.
struct Tally {
    // Keys are dotted names such as "worker.lost" or plain ones such as "games"; tallies are
    // merged by adding the numbers under equal keys.
    Counts counts;
    // Indexed by kind in the order of kDisagreementNames; a negative nGame marks a kind not seen.
    Firsts first;
};

// Keeps in `into` the earlier game's disagreement of each kind.
void KeepFirsts(Firsts& into, const Firsts& from) {
    // The test of from[k] comes first because the unseen mark is negative and would otherwise beat
    // a real game. With game 12 in `into` and 5 in `from`, 5 replaces 12; on equal numbers `into`
    // keeps its own.
    for (size_t k = 0; k < into.size(); ++k)
        if (from[k].nGame >= 0 && (into[k].nGame < 0 || from[k].nGame < into[k].nGame))
            into[k] = from[k];
}

// level and seed stay text because "all" and "random" are valid values; nSeed is the number the
// games are drawn from.
struct Options {
    std::string mode = "hvh";
    std::string level = "1";
    int nGames = 100;
    int nFirst = 0;
    std::string seed = "1";
    uint64_t nSeed = 1;
    int nJobs = 1;
    int nMaxPlies = 400;
    int nUnlitPercent = 3;
    std::string replay;
    bool bReplay = false;
    std::string node = TALVENOR_NODE;
    std::string refereeScript = TALVENOR_REFEREE;
};

// Exit status 2 tells a bad command line from a failed run, which ends with 1. Since this does not
// return, callers go on as if the value had passed its check.
[[noreturn]] void Usage(const std::string& why) {
    std::fprintf(
        stderr,
        "talvenor_soak: %s\n"
        "usage: talvenor_soak [--mode hvh|hvc] [--level 1..10|all] [--games N] [--first N]\n"
        "       [--seed N|random] [--jobs N] [--max-plies N] [--unlit PERCENT]\n"
        "       [--replay \"e2e4 e7e5 ...\"] [--node PATH] [--referee PATH]\n",
        why.c_str());
    std::exit(2);
}

// strtol stops at the first character it cannot use, so "12x" leaves *pEnd at 'x' and is refused;
// empty text needs its own test because it would read as 0. The range is checked while n is still
// a long, before narrowing to int.
int Number(const std::string& option, const std::string& text, int nMin, int nMax) {
    char* pEnd = nullptr;
    const long n = std::strtol(text.c_str(), &pEnd, 10);
    if (text.empty() || *pEnd || n < nMin || n > nMax)
        Usage(option + " wants a number from " + std::to_string(nMin) + " to " +
              std::to_string(nMax));
    return int(n);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) Usage("missing value after " + a);
        const std::string v = argv[++i];
        if (a == "--mode") {
            if (v != "hvh" && v != "hvc") Usage("--mode is hvh or hvc");
            o.mode = v;
        } else if (a == "--level") {
            if (v != "all") Number(a, v, 1, 10);
            o.level = v;
        } else if (a == "--games") {
            o.nGames = Number(a, v, 0, 100000000);
        } else if (a == "--first") {
            o.nFirst = Number(a, v, 0, 100000000);
        } else if (a == "--seed") {
            o.seed = v;
        } else if (a == "--jobs") {
            o.nJobs = Number(a, v, 1, 256);
        } else if (a == "--max-plies") {
            o.nMaxPlies = Number(a, v, 1, 100000);
        } else if (a == "--unlit") {
            o.nUnlitPercent = Number(a, v, 0, 100);
        } else if (a == "--replay") {
            o.replay = v;
            o.bReplay = true;
        } else if (a == "--node") {
            o.node = v;
        } else if (a == "--referee") {
            o.refereeScript = v;
        } else {
            Usage("unknown option " + a);
        }
    }
    // Settled once here, before RunAll forks, so that the workers share one seed. A random one is
    // cut to 31 bits; o.seed keeps the word "random" for the summary line.
    if (o.seed == "random") {
        o.nSeed = std::random_device{}() & 0x7FFFFFFF;
    } else {
        char* pEnd = nullptr;
        o.nSeed = std::strtoull(o.seed.c_str(), &pEnd, 10);
        if (o.seed.empty() || *pEnd) Usage("--seed is a number or random");
    }
    return o;
}

// The command line that plays one game of this run again (its number is added per game).
std::string RerunPrefix(const Options& o) {
    // Uses nSeed and not the seed text, so a game from a random run can be named by its number.
    // --jobs is left out: a game's seed comes from the run's seed and the game number alone.
    std::string s = "talvenor_soak --mode " + o.mode + " --seed " + std::to_string(o.nSeed) +
                    " --max-plies " + std::to_string(o.nMaxPlies) + " --unlit " +
                    std::to_string(o.nUnlitPercent);
    if (o.mode == "hvc") s += " --level " + o.level;
    return s;
}

// Values of a repeated key add up and words without '=' are skipped: "a=1 x a=3" gives a = 4.
Counts ParseCounts(const std::string& line) {
    Counts counts;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        const size_t nEq = word.find('=');
        if (nEq != std::string::npos)
            counts[word.substr(0, nEq)] += std::atoll(word.c_str() + nEq + 1);
    }
    return counts;
}

// Plays this worker's share of the games (every nJobs-th from nFirst + nWorker); returns the
// referee's counts and the verdicts' disagreements, with "worker.lost" set when the referee or
// the game went away.
Tally RunWorker(const Options& o, int nWorker) {
    std::vector<std::string> args{"--mode", o.mode};
    RefereeLink referee(o.node, o.refereeScript, args);
    // Returned in place of whatever was counted: a worker that breaks down reports one loss and
    // none of its games, and Main fails the run on it.
    Tally lost{{{"worker.lost", 1}}, {}};
    if (!referee.Running()) return lost;
    PlayerOptions p;
    p.bComputer = o.mode == "hvc";
    // 0 stands for "all" and makes BeginGame vary the level by game.
    p.nLevel = o.level == "all" ? 0 : std::atoi(o.level.c_str());
    p.nMaxPlies = o.nMaxPlies;
    p.nUnlitPercent = o.nUnlitPercent;
    p.nSeed = o.nSeed;
    p.rerun = RerunPrefix(o);
    SoakPlayer player(referee, p);
    if (!player.Start()) {
        std::fprintf(stderr, "soak: the main window could not be made\n");
        return lost;
    }
    // A replay is one game; nFirst is its number and so picks its seed. What Replay returns is not
    // used, as the tally is built from the referee's summary.
    if (o.bReplay) {
        std::vector<std::string> drops;
        std::istringstream in(o.replay);
        for (std::string d; in >> d;) drops.push_back(d);
        player.Replay(drops, o.nFirst);
    } else {
        // With nFirst 10, nGames 5 and nJobs 2, worker 0 plays 10, 12 and 14 and worker 1 plays 11
        // and 13. A worker beyond the number of games plays none but still asks for a summary.
        for (int g = o.nFirst + nWorker; g < o.nFirst + o.nGames && player.RefereeAlive();
             g += o.nJobs)
            player.PlayGame(g);
    }
    if (!player.RefereeAlive()) {
        std::fprintf(stderr, "soak: the referee stopped answering\n");
        return lost;
    }
    const std::string summary = referee.Ask("{\"ev\":\"summary\"}");
    if (summary.rfind("summary", 0) != 0) return lost;
    Tally tally{ParseCounts(summary.substr(7)), FirstDisagreements()};
    // Writes a key for each kind even when its count is 0, which is why PrintDisagreements tests
    // for n > 0.
    for (size_t k = 0; k < kVerdictDisagreementKinds; ++k)
        tally.counts[std::string("disagree.") + kDisagreementNames[k]] += anVerdictDisagreements[k];
    return tally;
}

// A worker's tally as lines for its parent: the counts, then "first KIND GAME WHERE" for each
// kind of disagreement it saw.
std::string TallyText(const Tally& t) {
    // The counts take the first line even if there are none, because ParseTally reads that line as
    // counts. Spaces part the entries, so a key must hold neither a space nor '='.
    std::string out;
    for (const auto& [key, n] : t.counts) out += key + "=" + std::to_string(n) + " ";
    out += "\n";
    // `where` goes last on its line since it contains spaces itself; the kind travels as its
    // index.
    for (size_t k = 0; k < t.first.size(); ++k)
        if (t.first[k].nGame >= 0)
            out += "first " + std::to_string(k) + " " + std::to_string(t.first[k].nGame) + " " +
                   t.first[k].where + "\n";
    return out;
}

Tally ParseTally(const std::string& text) {
    Tally t;
    std::istringstream in(text);
    std::string line;
    if (std::getline(in, line)) t.counts = ParseCounts(line);
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        size_t nKind = 0;
        int nGame = -1;
        // The check of nKind keeps a damaged line from indexing past the array.
        if (!(words >> tag >> nKind >> nGame) || tag != "first" || nKind >= t.first.size())
            continue;
        std::string where;
        std::getline(words >> std::ws, where);
        t.first[nKind] = {nGame, where};
    }
    return t;
}

// Runs the workers in child processes and adds up what they counted.
Tally RunAll(const Options& o) {
    if (o.nJobs == 1 || o.bReplay) return RunWorker(o, 0);
    const Tally lost{{{"worker.lost", 1}}, {}};
    std::vector<std::pair<pid_t, int>> children;
    for (int k = 0; k < o.nJobs; ++k) {
        int fds[2];
        if (pipe(fds) != 0) return lost;
        // Empties the stdio buffers so the child does not start with a copy of output not yet
        // written.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string out = TallyText(RunWorker(o, k));
            // write may take fewer bytes than offered, so the loop goes on from nDone. Main
            // ignores SIGPIPE, so a closed reader shows here as a negative result.
            for (size_t nDone = 0; nDone < out.size();) {
                const ssize_t n = write(fds[1], out.data() + nDone, out.size() - nDone);
                if (n <= 0) break;
                nDone += size_t(n);
            }
            close(fds[1]);
            // _exit leaves without running the exit handlers and static destructors the child
            // inherited from its parent.
            _exit(0);
        }
        // The parent has to drop its write end, or the read loop below would never see end of
        // file. Doing it before the next fork also keeps later children from inheriting it.
        close(fds[1]);
        if (pid < 0) return lost;
        children.push_back({pid, fds[0]});
    }
    Tally total;
    // Each pipe is drained before its child is waited for: a child with more text than the pipe
    // holds blocks in write and could not exit otherwise. The order of the children does not
    // change the sums.
    for (const auto& [pid, fd] : children) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        close(fd);
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        // Catches a worker that died without a full report. One that noticed its own trouble exits
        // with 0 and sends worker.lost in its text, so it is counted once, by the loop below.
        if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0 || text.empty())
            ++total.counts["worker.lost"];
        const Tally t = ParseTally(text);
        for (const auto& [key, n] : t.counts) total.counts[key] += n;
        KeepFirsts(total.first, t.first);
    }
    return total;
}

// One line per group of counts ("verdict.check.white" goes under "verdict").
void PrintCounts(const Counts& counts) {
    struct Group {
        const char* pszPrefix;
        const char* pszTitle;
    };
    constexpr Group kGroups[] = {
        {"end", "endings"},         {"verdict", "verdicts"},      {"refused", "refusals"},
        {"moves", "moves"},         {"rule", "game's own rules"}, {"fail", "FAILURES"},
        {"worker", "LOST WORKERS"},
    };
    for (const Group& g : kGroups) {
        std::string line;
        const std::string prefix = std::string(g.pszPrefix) + ".";
        for (const auto& [key, n] : counts) {
            if (key.rfind(prefix, 0) != 0) continue;
            line +=
                (line.empty() ? "" : ", ") + key.substr(prefix.size()) + " " + std::to_string(n);
        }
        if (!line.empty())
            std::printf("  %-17s %s\n", (std::string(g.pszTitle) + ":").c_str(), line.c_str());
    }
}

long long Get(const Counts& counts, const std::string& key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

// How often the verdicts' pin walk and exact test differed, by kind, and where the first of each
// kind was judged (the exact answer decided each time).
void PrintDisagreements(const Tally& t) {
    std::string line;
    for (size_t k = 0; k < kVerdictDisagreementKinds; ++k) {
        const long long n = Get(t.counts, std::string("disagree.") + kDisagreementNames[k]);
        if (n > 0)
            line += (line.empty() ? "" : ", ") + std::string(kDisagreementNames[k]) + " " +
                    std::to_string(n);
    }
    std::printf("  %-17s %s\n", "walk vs exact:", line.empty() ? "always agreed" : line.c_str());
    // After a run with several jobs these are the lowest-numbered games, not the first in time, as
    // KeepFirsts compares numbers.
    for (size_t k = 0; k < kVerdictDisagreementKinds; ++k)
        if (t.first[k].nGame >= 0)
            std::printf("    first %s: %s\n", kDisagreementNames[k], t.first[k].where.c_str());
}

int Main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a referee that dies is seen as an empty answer
    const Options o = Parse(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    const Tally tally = RunAll(o);
    const Counts& counts = tally.counts;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Both ends are included: first 20 with 10 games prints "games 20-29".
    const std::string range = o.bReplay ? "replay"
                                        : "games " + std::to_string(o.nFirst) + "-" +
                                              std::to_string(o.nFirst + o.nGames - 1);
    std::printf(
        "soak %s%s: %lld games (seed %llu%s, %s, %d process%s), %lld plies, %lld drops, %.1f s\n",
        o.mode.c_str(), o.mode == "hvc" ? (" level " + o.level).c_str() : "", Get(counts, "games"),
        static_cast<unsigned long long>(o.nSeed), o.seed == "random" ? ", random" : "",
        range.c_str(), o.nJobs, o.nJobs == 1 ? "" : "es", Get(counts, "plies"),
        Get(counts, "drops"), seconds);
    PrintCounts(counts);
    PrintDisagreements(tally);
    bool bFailed = Get(counts, "worker.lost") > 0 || Get(counts, "end.fail") > 0;
    // A shortfall in the referee's own count fails the run too, so a game that went missing
    // without an error still shows. A replay is exempt because nGames plays no part in it.
    if (!o.bReplay && Get(counts, "games") != o.nGames) bFailed = true;
    std::printf("soak: %s\n", bFailed ? "FAILED" : "passed");
    return bFailed ? 1 : 0;
}

}  // namespace

}  // namespace talvenor::soak

int main(int argc, char** argv) {
    return talvenor::soak::Main(argc, argv);
}
