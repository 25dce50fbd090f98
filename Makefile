# Front door: `make run` starts the game, `make test` runs the whole suite.
# Both install missing system packages first (scripts/install-deps.sh).
# build/ is yours: `make build`, `make run` and `make install` use it, with
# warnings left as warnings. `make test` never touches it: its builds (plain,
# sanitizers, clang, Windows, browser) live in directories of their own, where
# warnings are errors.
BUILD      ?= build
BUILD_TEST ?= build-test
BUILD_SAN  ?= build-san
BUILD_BENCH ?= build-bench
BUILD_FUZZ ?= build-fuzz
BUILD_CLANG ?= build-clang
BUILD_WIN  ?= build-win
BUILD_WIN_BENCH ?= build-win-bench
# The page (`make web`): the folder to host, and CMake's own files beside it.
BUILD_WEB  ?= build-web
BUILD_WEB_CMAKE ?= build-web-cmake
BUILD_WEB_TEST ?= build-web-test
# Seconds each fuzz target runs for in `make fuzz`.
FUZZ_SECONDS ?= 120
# Medians of five runs of every figure; override for a quick look, e.g.
# `make bench BENCH_ARGS=--benchmark_filter=Well`.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
JOBS       ?= $(shell nproc)

.PHONY: all deps build run test test-fast test-san lint bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALDRIX_WERROR=OFF

# A build/ configured by an older `make test` may still have warnings as errors.
define unleak
	@! grep -q '^GALDRIX_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DGALDRIX_WERROR=OFF
endef

build: deps $(BUILD)/CMakeCache.txt
	$(unleak)
	cmake --build $(BUILD) -j $(JOBS)

# Only the game itself: the test programs wait for `make test`. Without a
# reachable display the game says so in one line and exits with 1.
run: deps $(BUILD)/CMakeCache.txt
	$(unleak)
	cmake --build $(BUILD) --target galdrix -j $(JOBS)
	./$(BUILD)/window/galdrix

# Installs the program, its manual page, launcher, AppStream data and icons
# under PREFIX, staged under DESTDIR when that is set; `make uninstall`
# removes what the last install put there and the folders it created, and
# nothing when the files on disk are no longer the ones it installed.
# `make package` builds the Debian package from debian/ with
# dpkg-buildpackage, working on a copy of the tree, and leaves the .deb in
# $(BUILD)/.
PREFIX ?= /usr/local
.PHONY: install uninstall package

# Installs what `make build` built and nothing else: no package manager, no
# compiler, so that `sudo make install` runs nothing as root but the copy.
install:
	@DESTDIR="$(DESTDIR)" bash packaging/install.sh $(BUILD) $(PREFIX)

uninstall:
	@bash packaging/uninstall.sh $(BUILD)

# Only what building the package needs: its Build-Depends and
# dpkg-buildpackage.
package:
	@bash scripts/install-deps.sh package
	bash packaging/build-deb.sh $(BUILD) $(JOBS)

# Releases. `make dist` writes $(BUILD)/galdrix-VERSION.tar.xz from the last
# commit (every tracked file but debian/; the same commit gives the same
# bytes) and the galdrix_VERSION.orig.tar.xz link Debian looks for.
# `make source-package` builds the Debian source package from that tarball
# and debian/ of the same commit: .dsc, .debian.tar.xz and _source.changes.
.PHONY: dist source-package autopkgtest
dist:
	@bash scripts/install-deps.sh release
	bash packaging/dist.sh $(BUILD)

source-package:
	@bash scripts/install-deps.sh release
	bash packaging/source-package.sh $(BUILD)

# The package's own tests (debian/tests/) against the .deb `make package`
# built (built first when there is none), in a throw-away Debian 12 root: autopkgtest's unshare runner over a
# minimal root that debootstrap makes once from MIRROR and keeps in
# $(BUILD)/autopkgtest/. Nothing is installed on this machine; the packages
# the tests need come from MIRROR into the throw-away root.
MIRROR ?= http://deb.debian.org/debian
AUTOPKGTEST_DEB = $(BUILD)/galdrix_$(shell dpkg-parsechangelog -S Version 2>/dev/null)_$(shell dpkg --print-architecture).deb
autopkgtest:
	@bash scripts/install-deps.sh autopkgtest
	@[ -f $(AUTOPKGTEST_DEB) ] || $(MAKE) package
	MIRROR=$(MIRROR) bash packaging/autopkgtest.sh $(AUTOPKGTEST_DEB) $(BUILD)/autopkgtest $(BUILD)/autopkgtest/results

# The plain build first, then the layout and static-analysis check, then the
# same suite again under ASan + UBSan, then a compile-only Release build with
# clang: a warning that only the optimiser or
# the other compiler sees is caught here; then the Windows build under Wine and
# the browser build under node and in headless chromium. Warnings are errors in
# every one of these builds, and only here: users' and packagers' builds leave them warnings.
.PHONY: test-clang test-windows windows test-web
test: test-fast lint test-san test-clang test-windows test-web

test-fast: deps
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALDRIX_WERROR=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	ctest --test-dir $(BUILD_TEST) --output-on-failure

# Layout and static analysis (scripts/lint.sh); reads how each file is
# compiled from the plain test build's configuration.
lint: deps
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALDRIX_WERROR=ON
	bash scripts/lint.sh $(BUILD_TEST)

test-san: deps
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DGALDRIX_SANITIZE=ON -DGALDRIX_WERROR=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --test-dir $(BUILD_SAN) --output-on-failure

test-clang: deps
	cmake -S . -B $(BUILD_CLANG) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
	  -DGALDRIX_WERROR=ON -DGALDRIX_BENCH=ON
	cmake --build $(BUILD_CLANG) -j $(JOBS)

# The Windows build, cross-compiled with MinGW-w64 in $(BUILD_WIN)/:
# galdrix.exe (statically linked), galdrix-VERSION-win64.zip and the
# installer galdrix-VERSION-setup.exe (packaging/windows/).
windows: deps
	cmake -S . -B $(BUILD_WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_WIN) -j $(JOBS) --target galdrix
	cmake --build $(BUILD_WIN) --target windows-packages

# The Windows build's unit and end-to-end tests under Wine (tests/wine/), on
# an X server of their own with openbox and one wineserver for the run;
# warnings are errors here too. The window's shape is compared with the plain
# test build's (`make test` builds that first; without it, not compared).
test-windows: deps
	cmake -S . -B $(BUILD_WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DGALDRIX_WERROR=ON \
	  -DGALDRIX_LINUX_GALDRIX=$(if $(wildcard $(BUILD_TEST)/window/galdrix),$(CURDIR)/$(BUILD_TEST)/window/galdrix,)
	cmake --build $(BUILD_WIN) -j $(JOBS) --target all windows-packages
	bash tests/wine/session.sh $(BUILD_WIN)/wine-prefix ctest --test-dir $(BUILD_WIN) --output-on-failure

# The display-driven tests STRESS_RUNS times in a row while every core is kept
# busy (STRESS_LOAD=cpu, build or none; see tests/stress.sh); stops at the
# first failing run and shows its output.
STRESS_RUNS ?= 10
STRESS_LOAD ?= cpu
.PHONY: test-stress
test-stress: build
	STRESS_LOAD=$(STRESS_LOAD) bash tests/stress.sh $(BUILD) $(STRESS_RUNS)

# An hour (SOAK_MINUTES) of black-box play of the real program on its own
# Xvfb with random keys and a dismissed box per game; resident memory must end
# within 512 kB of its value after the first minute (tests/soak/rss.sh).
SOAK_MINUTES ?= 60
.PHONY: soak-rss
soak-rss: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target galdrix -j $(JOBS)
	bash tests/soak/rss.sh $(BUILD)/window/galdrix $(SOAK_MINUTES) $(BUILD)/soak-rss

# Rounds of input floods (FLOOD_ROUNDS, default 3: 50,000 keys and 10,000
# clicks at full speed, the About window, a minute of quiet) against the real
# program on its own Xvfb; resident memory must come back within 1 MB and
# "?" and "X" answer within a second (tests/soak/flood.sh).
FLOOD_ROUNDS ?= 3
FLOOD_ROUNDS_WIN ?= 1
.PHONY: soak-flood
soak-flood: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target galdrix -j $(JOBS)
	bash tests/soak/flood.sh $(BUILD)/window/galdrix $(FLOOD_ROUNDS) $(BUILD)/soak-flood

# The Windows build under Wine in the same input flood as a bare Win32
# window (FLOOD_ROUNDS_WIN rounds, QUIET seconds before and after each flood):
# prints how long each took to work through it and their resident memory
# after the quiet, and the ratios (tests/soak/flood-wine.sh).
.PHONY: soak-flood-win
soak-flood-win: deps
	cmake -S . -B $(BUILD_WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_WIN) -j $(JOBS) --target galdrix
	bash tests/soak/flood-wine.sh $(BUILD_WIN)/wine-prefix $(BUILD_WIN)/window/galdrix.exe $(FLOOD_ROUNDS_WIN) $(BUILD_WIN)/soak-flood

# Then the Windows build's benchmarks (the Win32 backend's composition) under
# Wine in the session the Windows tests run in, built with Google Benchmark
# from its Debian sources (fetched once into $(BUILD_WIN_BENCH)/).
# `make bench-windows` runs those alone.
.PHONY: bench-windows
bench: deps
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DGALDRIX_BENCH=ON -DGALDRIX_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b" $(BENCH_ARGS); done
	$(MAKE) bench-windows

bench-windows: deps
	bash scripts/install-deps.sh benchmark-source $(BUILD_WIN_BENCH)/benchmark-src $(MIRROR)
	cmake -S . -B $(BUILD_WIN_BENCH) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DGALDRIX_BENCH=ON -DGALDRIX_TESTS=OFF -DGALDRIX_BENCHMARK_SOURCE=$(CURDIR)/$(BUILD_WIN_BENCH)/benchmark-src
	cmake --build $(BUILD_WIN_BENCH) -j $(JOBS) --target bench_win32
	WINE_DEADLINE=600 bash tests/wine/session.sh $(BUILD_WIN_BENCH)/wine-prefix \
	  tests/wine/wine-run.sh $(BUILD_WIN_BENCH)/wine-prefix $(BUILD_WIN_BENCH)/bench/bench_win32.exe $(BENCH_ARGS)

# Each libFuzzer target for FUZZ_SECONDS, starting from the committed corpus;
# what it finds stays in $(BUILD_FUZZ)/corpus, crashes in $(BUILD_FUZZ)/crashes.
# A crash found belongs in fuzz/corpus/<target>/ once fixed: `make test` replays it.
fuzz: deps
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALDRIX_FUZZ=ON -DGALDRIX_TESTS=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_pieces fuzz_numbers
	@mkdir -p $(BUILD_FUZZ)/crashes
	@for t in pieces numbers; do \
	  mkdir -p $(BUILD_FUZZ)/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ./$(BUILD_FUZZ)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(BUILD_FUZZ)/crashes/$$t- $(BUILD_FUZZ)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# The browser build with Debian's emscripten: $(BUILD_WEB)/ holds index.html,
# galdrix.js and galdrix.wasm and nothing else, the folder to put on any static
# host. emscripten's minifier needs Debian's node modules, and its frozen
# library cache must stay where Debian put it. Optimised for speed: the program
# comes out smaller so too, as fewer calls are left to be made resumable.
EMCMAKE = NODE_PATH=/usr/share/nodejs emcmake cmake
.PHONY: web serve-web test-web
web: deps
	$(EMCMAKE) -S . -B $(BUILD_WEB_CMAKE) -DCMAKE_BUILD_TYPE=Release -DGALDRIX_TESTS=OFF \
	  -DGALDRIX_WEB_OUTPUT=$(CURDIR)/$(BUILD_WEB)
	NODE_PATH=/usr/share/nodejs cmake --build $(BUILD_WEB_CMAKE) -j $(JOBS) --target galdrix_page galdrix_floor

# The browser build's unit tests under node and the page's end-to-end test in
# headless chromium, built in $(BUILD_WEB_TEST)/ (warnings are errors here, as
# in every test build). The page's shape is compared with the plain test
# build's window (`make test` builds that first; without it, not compared).
test-web: deps
	$(EMCMAKE) -S . -B $(BUILD_WEB_TEST) -DCMAKE_BUILD_TYPE=Release -DGALDRIX_WERROR=ON \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
	  -DGALDRIX_WEB_OUTPUT=$(CURDIR)/$(BUILD_WEB_TEST)/page \
	  -DGALDRIX_LINUX_GALDRIX=$(if $(wildcard $(BUILD_TEST)/window/galdrix),$(CURDIR)/$(BUILD_TEST)/window/galdrix,)
	NODE_PATH=/usr/share/nodejs cmake --build $(BUILD_WEB_TEST) -j $(JOBS)
	NODE_PATH=/usr/share/nodejs ctest --test-dir $(BUILD_WEB_TEST) --output-on-failure

# A flood of keys against the page built by `make web`: 50,000 moving keys
# drained within 1.5 times a plain page's time, and no more presents than
# frames (tests/web/flood.js). Not part of `make test`.
FLOOD_WEB_ROUNDS ?= 2
.PHONY: web-flood
web-flood: web
	node tests/web/flood.js $(BUILD_WEB) $(FLOOD_WEB_ROUNDS)

# The page on http://127.0.0.1:8000/ (PORT), for a player to try it here.
PORT ?= 8000
serve-web: web
	@echo "Galdrix in the browser: http://127.0.0.1:$(PORT)/"
	python3 -m http.server $(PORT) --bind 127.0.0.1 --directory $(BUILD_WEB)

clean:
	rm -rf $(BUILD) $(BUILD_TEST) $(BUILD_SAN) $(BUILD_BENCH) $(BUILD_FUZZ) $(BUILD_CLANG) $(BUILD_WIN) $(BUILD_WIN_BENCH) \
	  $(BUILD_WEB) $(BUILD_WEB_CMAKE) $(BUILD_WEB_TEST)
