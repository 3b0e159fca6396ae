# SPDX-License-Identifier: GPL-3.0-or-later
# The front door: make run, make test, make bench, make bench-gui, make test-asan, make test-tsan, make fuzz,
# make art-sheet, make install, make deb, make soak.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_RUNS ?= 10000000
FUZZ_JOBS ?= 1

.PHONY: all deps configure build run test bench bench-gui test-asan test-tsan fuzz soak art-sheet install \
  install-strip deb clean

all: build

deps:
	@tools/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_INSTALL_PREFIX=$(PREFIX)" $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game and what it needs at run time only; the tests are built by make test.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target game
	cd $(BUILD)/run && ./talvenor

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# Whole-window figures under Xvfb; BENCH_GUI_FLAGS=--install-xboard adds XBoard beside them.
bench-gui: build
	cmake --build $(BUILD) -j $(JOBS) --target first_window frame_count
	bench/gui/run.sh $(BENCH_GUI_FLAGS) $(BUILD)/run/talvenor $(BUILD)/bench/first_window

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTALVENOR_SANITIZE=ON -DTALVENOR_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# The music tests with the real timer thread, under ThreadSanitizer. FluidSynth loads its
# soundfont on OpenMP threads that ThreadSanitizer cannot see into: one thread is enough here.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVENOR_TSAN=ON -DTALVENOR_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_music
	OMP_NUM_THREADS=1 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  $(TSAN_BUILD)/tests/test_music

# libFuzzer on the MIDI loader and playback: FUZZ_RUNS executions in all, over FUZZ_JOBS processes.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DTALVENOR_FUZZ=ON -DTALVENOR_TESTS=OFF -DTALVENOR_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_midi_file
	mkdir -p $(FUZZ_BUILD)/corpus
	cd $(FUZZ_BUILD) && ./tests/fuzz/fuzz_midi_file -runs=$$(( $(FUZZ_RUNS) / $(FUZZ_JOBS) )) \
	  $$( [ $(FUZZ_JOBS) -gt 1 ] && echo -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) ) \
	  -max_len=8192 -print_final_stats=1 corpus $(CURDIR)/tests/fuzz/corpus

# SOAK_GAMES whole games in each mode (SOAK_MODES), half from a fixed seed and half from a
# random one, every drop refereed by chess.js; Human vs Computer plays the ten levels in turn.
# SOAK_FLAGS adds options (--max-plies, --unlit, ...).
SOAK ?= $(BUILD)/tests/talvenor_soak
SOAK_GAMES ?= 10000
SOAK_MODES ?= hvh hvc
SOAK_FLAGS ?=
soak: build
	@case "$(SOAK_GAMES)" in ''|*[!0-9]*) echo "SOAK_GAMES=$(SOAK_GAMES): not a number of games" >&2; exit 2;; esac
	@set -e; for mode in $(SOAK_MODES); do \
	  for seed in 1 random; do \
	    games=$$(( $(SOAK_GAMES) / 2 )); [ $$seed = random ] || games=$$(( $(SOAK_GAMES) - games )); \
	    [ $$games -eq 0 ] || $(SOAK) --mode $$mode --level all $(SOAK_FLAGS) --games $$games --seed $$seed --jobs $(JOBS); \
	  done; \
	done

art-sheet: build
	cmake --build $(BUILD) --target art-sheet
	@echo "contact sheet: $(BUILD)/art-sheet.png"

# The prefix is applied at install time, so PREFIX may differ from the one configured.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

install-strip: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# $(BUILD)/packages/talvenor_<version>_<arch>.deb, for /usr.
deb: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/packages/*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
