// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's random draws made predictable for the life of a test: the clock stands still
// unless told to move, and the generator gives the numbers the test lists, then one number over
// and over.
#ifndef TESTS_SUPPORT_FIXED_DRAWS_H
#define TESTS_SUPPORT_FIXED_DRAWS_H

#include <deque>
#include <initializer_list>

#include "engine/engine_state.h"
#include "engine/random_draws.h"

namespace talvenor {

class FixedDraws {
  public:
    FixedDraws() : saved(drawSource) {
        State() = Script{};
        drawSource = DrawSource{Seconds, Seed, Next};
    }
    ~FixedDraws() { drawSource = saved; }
    FixedDraws(const FixedDraws&) = delete;
    FixedDraws& operator=(const FixedDraws&) = delete;

    // Every number from now on is n.
    static void Always(int32_t n) {
        State().queue.clear();
        State().nAlways = n;
    }
    // The next numbers, in order, before the Always one.
    static void Then(std::initializer_list<int32_t> numbers) {
        State().queue.insert(State().queue.end(), numbers);
    }
    // How many numbers the game has taken, and how many times it seeded the generator.
    static int Taken() { return State().nTaken; }
    static int Seeded() { return State().nSeeded; }

  private:
    struct Script {
        std::deque<int32_t> queue;
        int32_t nAlways = 0;
        int nTaken = 0;
        int nSeeded = 0;
    };
    static Script& State() {
        static Script script;
        return script;
    }
    static int64_t Seconds() { return 0; }
    static void Seed(uint32_t) { ++State().nSeeded; }
    static int32_t Next() {
        Script& s = State();
        ++s.nTaken;
        if (s.queue.empty()) return s.nAlways;
        const int32_t n = s.queue.front();
        s.queue.pop_front();
        return n;
    }

    DrawSource saved;
};

}  // namespace talvenor

#endif  // TESTS_SUPPORT_FIXED_DRAWS_H
