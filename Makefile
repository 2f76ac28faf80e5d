# Front door for building, running and checking Gearstorm. CMake does the real work; this file
# only fixes the build directories and flags so everyone runs the same thing.
#
#   make play [ARGS="--headless --seed 7"]   release build, then run the game
#   make test [CTEST_ARGS="-R Store"]         RelWithDebInfo build, all tests through CTest
#   make bench [BENCH_ARGS=...]               release build, run every benchmark, then
#                                             tools/perfreport [PERF_ARGS=...] on real launches
#   make asan                                 ASan + UBSan build, all tests through CTest
#   make content-doc                          rewrite docs/content.md from the field tables
#   make install [PREFIX=/usr/local] [DESTDIR=]
#   make format | tidy | clean
#
# SKIP_SETUP=1 skips the package check (for machines without apt, once the packages are there).

SHELL := /bin/bash
.DEFAULT_GOAL := help

BUILD_ROOT  ?= build
RELEASE_DIR := $(BUILD_ROOT)/release
TEST_DIR    := $(BUILD_ROOT)/test
ASAN_DIR    := $(BUILD_ROOT)/asan

PREFIX  ?= /usr/local
DESTDIR ?=
ARGS       ?=
CTEST_ARGS ?=
BENCH_ARGS ?=
PERF_ARGS  ?=

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Deferred (=) on purpose: these are looked at when a recipe runs, i.e. after setup may have
# installed ninja or xvfb on a fresh machine.
GENERATOR = $(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles)
# Tests that open a window need a display; without one, give them a virtual X server.
WITH_DISPLAY = $(if $(DISPLAY),,$(if $(shell command -v xvfb-run 2>/dev/null),xvfb-run -a))

CMAKE_CONFIGURE = cmake -S . -G "$(GENERATOR)"
# Tests stay off the sound card and the GPU: the dummy audio driver opens everywhere, and the
# software renderer with an unaccelerated window surface behaves the same on a laptop, under Xvfb
# and on a CI machine without Mesa (whose drivers also leak in ways LeakSanitizer cannot name).
# Profiles written by tests land in the build directory, not in the developer's own.
# No session bus either: without one, libdbus forks dbus-launch when SDL first asks for the bus,
# and that child has been seen to deadlock under ASan; a bus address that cannot connect fails at once.
TEST_ENV = SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
	DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/gearstorm-test-bus \
	XDG_DATA_HOME="$$PWD/home"
SANITIZER_ENV = \
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(abspath $(ASAN_DIR))/lsan.supp:print_suppressions=0
# libdbus keeps a buffer from SDL's session-bus connection past SDL_Quit.
LSAN_SUPPRESSIONS = leak:libdbus-1.so
CTEST = ctest --output-on-failure --no-tests=error -j $(JOBS) $(CTEST_ARGS)

ifeq ($(SKIP_SETUP),1)
SETUP_CMD = @true
else
SETUP_CMD = @./scripts/setup
endif

.PHONY: help setup play release test bench asan content-doc install format format-check tidy clean

help:
	@sed -n '4,13s/^# \{0,1\}//p' $(firstword $(MAKEFILE_LIST))

setup:
	$(SETUP_CMD)

# --- configure: only when the build directory has no cache yet ------------------------------------
# Re-running CMake is left to the build tool, which does it whenever a CMakeLists.txt changes.

$(RELEASE_DIR)/CMakeCache.txt: | setup
	$(CMAKE_CONFIGURE) -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release \
		-DGEARSTORM_TESTS=OFF -DGEARSTORM_BENCH=ON

$(TEST_DIR)/CMakeCache.txt: | setup
	$(CMAKE_CONFIGURE) -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGEARSTORM_TESTS=ON -DGEARSTORM_BENCH=ON

$(ASAN_DIR)/CMakeCache.txt: | setup
	$(CMAKE_CONFIGURE) -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug \
		"-DCMAKE_C_FLAGS_DEBUG=-O1 -g" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" \
		-DGEARSTORM_SANITIZE=ON -DGEARSTORM_TESTS=ON -DGEARSTORM_BENCH=OFF

# --- targets --------------------------------------------------------------------------------------

play: setup $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) --target gearstorm -j $(JOBS)
	$(RELEASE_DIR)/gearstorm $(ARGS)

release: setup $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test: setup $(TEST_DIR)/CMakeCache.txt
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && $(TEST_ENV) $(WITH_DISPLAY) $(CTEST)

bench: release
	@set -e; found=0; \
	for exe in $(RELEASE_DIR)/bench/*; do \
		if [[ -f "$$exe" && -x "$$exe" ]]; then \
			found=1; echo "== $$exe"; "$$exe" $(BENCH_ARGS); \
		fi; \
	done; \
	if ((found == 0)); then echo "no benchmarks in $(RELEASE_DIR)/bench"; fi
	@echo "== tools/perfreport"
	GEARSTORM=$(RELEASE_DIR)/gearstorm tools/perfreport $(PERF_ARGS)

# Leaks inside system libraries are not ours to fix. The suppression list is rewritten on every run
# so that it always matches LSAN_SUPPRESSIONS above.
asan: setup $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)
	@printf '%s\n' $(LSAN_SUPPRESSIONS) > $(ASAN_DIR)/lsan.supp
	cd $(ASAN_DIR) && $(TEST_ENV) $(SANITIZER_ENV) $(WITH_DISPLAY) $(CTEST)

# The reference of content fields is generated from the field tables in the code; a test
# fails while the committed copy is out of date.
content-doc: setup $(TEST_DIR)/CMakeCache.txt
	cmake --build $(TEST_DIR) --target contentdoc -j $(JOBS)
	$(TEST_DIR)/tools/contentdoc docs/content.md

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

SOURCE_DIRS = $(wildcard src tests bench tools)
find_sources = find $(SOURCE_DIRS) -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \)

format:
	$(find_sources) -print0 | xargs -0 -r clang-format -i

format-check:
	$(find_sources) -print0 | xargs -0 -r clang-format --dry-run -Werror

# Headers are checked through the sources that include them (HeaderFilterRegex in .clang-tidy).
tidy: setup $(TEST_DIR)/CMakeCache.txt
	find src -type f -name '*.cpp' -print0 | \
		xargs -0 -r -n 8 -P $(JOBS) clang-tidy -p $(TEST_DIR) --quiet

clean:
	rm -rf $(BUILD_ROOT)
