# Front door: `make run` starts the game, `make test` runs the whole suite.
# Both install missing system packages first (scripts/install-deps.sh).
BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_BENCH ?= build-bench
JOBS       ?= $(shell nproc)

.PHONY: all deps build run test test-fast test-san bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "galdrix: no display found (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session."; \
	  exit 1; \
	fi
	./$(BUILD)/window/galdrix

# Installs the program, its launcher, AppStream data and icons under PREFIX
# (DESTDIR is honoured); `make uninstall` removes what the last install put
# there. `make package` builds a Debian package in $(BUILD)/.
PREFIX ?= /usr/local
.PHONY: install uninstall package

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt

uninstall:
	@[ -f $(BUILD)/installed-files.txt ] || { echo "uninstall: nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -fv < $(BUILD)/installed-files.txt
	rm -f $(BUILD)/installed-files.txt

package: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/galdrix_*.deb

# The plain build first, then the same suite again under ASan + UBSan.
test: test-fast test-san

test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure

test-san: deps
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DGALDRIX_SANITIZE=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure

bench: deps
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DGALDRIX_BENCH=ON -DGALDRIX_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b"; done

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_BENCH)
