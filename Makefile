# Build entry for Sidekick. `make test` is what CI runs (through ./build.sh, which installs make first).
#   make deps    install the Debian packages the build needs (only the missing ones)
#   make build   configure into build/ and build everything, warnings as errors
#   make run     deps, then build only the game into build-run/ (warnings do not stop it) and start it;
#                pass options with ARGS="..."
#   make test    deps + build + web, then run every test (the browser test among them)
#   make test-fast  deps + build, then every test but the browser test (label web) and the windowed runs
#                (label slow): the quick lane while working
#   make test-sanitize  deps, then build with sanitizers (SANITIZE=address,undefined, the default, or
#                SANITIZE=thread) into build-sanitize-KIND/ and run every test but the browser test
#   make web     the WebAssembly build into build-web/ (installs emscripten and chromium with apt-get)
#   make web-serve  make web, then serve build-web/ on 127.0.0.1 (PORT=8080) for a browser, compressed
#   make web-measure  make web, then time the page in headless Chromium (first frame, a 60 s bot fight)
#   make bench   deps + build, then run the benchmarks; pass options with ARGS="..."
#   make format  lay the C++ sources out as .clang-format says (the tests check the layout)
#   make clean   remove build/, build-run/, build-web/ and the build-sanitize-*/ folders

SHELL := /bin/bash
BUILD_DIR := build
# The game alone, built leniently: a newer compiler's warning never keeps a player from starting it.
RUN_BUILD_DIR := build-run
BUILD_TYPE := RelWithDebInfo
JOBS := $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

PACKAGES := g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libbox2d-dev libopenal-dev \
	nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev fonts-dejavu-core xvfb xauth \
	clang-format
# The web build and its browser test (the library sources come with `apt-get source`, unpacked by dpkg-dev;
# chromium-sandbox lets the browser test's Chromium run as a user where no user namespaces are to be had).
WEB_BUILD_DIR := build-web
# python3-fonttools makes the page's font subset, brotli and zopfli its precompressed files, optipng its icons.
WEB_PACKAGES := emscripten chromium chromium-sandbox nodejs dpkg-dev fonts-dejavu-core python3 python3-fonttools \
	brotli zopfli optipng
PORT := 8080
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Prerequisites run in the order written (deps before build); the build itself runs in parallel.
.NOTPARALLEL:
.PHONY: deps build build-game run test test-fast test-sanitize bench format clean web-deps web-icon-tool web web-serve web-measure

deps:
	@missing=""; \
	for package in $(PACKAGES); do \
		status="$$(dpkg-query -W -f='$${Status}' "$$package" 2>/dev/null || true)"; \
		[ "$$status" = "install ok installed" ] || missing="$$missing $$package"; \
	done; \
	if [ -z "$$missing" ]; then \
		echo "deps: all build packages are installed"; \
	else \
		echo "deps: installing$$missing"; \
		if [ -n "$(SUDO)" ] && ! command -v sudo >/dev/null; then \
			echo "deps: installing packages needs root; run as root or install sudo" >&2; exit 1; \
		fi; \
		$(SUDO) apt-get update && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSIDEKICK_WARNINGS_AS_ERRORS=ON \
		-DSIDEKICK_WEB_DIR=$(abspath $(WEB_BUILD_DIR))
	cmake --build $(BUILD_DIR) -j$(JOBS)

build-game:
	cmake -S . -B $(RUN_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSIDEKICK_WARNINGS_AS_ERRORS=OFF
	cmake --build $(RUN_BUILD_DIR) -j$(JOBS) --target sidekick

run: deps build-game
	./$(RUN_BUILD_DIR)/sidekick $(ARGS)

test: deps build web
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

test-fast: deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS) -LE 'slow|web'

# A sanitizer's report fails the test that ran into it (undefined behaviour stops the program; see CMakeLists.txt).
SANITIZE ?= address,undefined
comma := ,
SANITIZE_BUILD_DIR := build-sanitize-$(subst $(comma),-,$(SANITIZE))
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSIDEKICK_WARNINGS_AS_ERRORS=ON \
		-DSIDEKICK_SANITIZE=$(SANITIZE)
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD_DIR) -j$(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_BUILD_DIR) --output-on-failure -j$(JOBS) -LE web

bench: deps build
	@if [ ! -x $(BUILD_DIR)/sidekick_bench ]; then \
		echo "bench: $(BUILD_DIR)/sidekick_bench was not built (bench/ has no sources yet)" >&2; exit 1; \
	fi
	./$(BUILD_DIR)/sidekick_bench $(ARGS)

web-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"

# The page's icons are drawn by the native sidekick_icon: from build/ when it is configured, else from the
# lenient build-run/.
WEB_ICON_TOOL = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),$(BUILD_DIR),$(RUN_BUILD_DIR))/sidekick_icon
web-icon-tool: deps
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ]; then \
		cmake --build $(BUILD_DIR) -j$(JOBS) --target sidekick_icon; \
	else \
		cmake -S . -B $(RUN_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSIDEKICK_WARNINGS_AS_ERRORS=OFF && \
		cmake --build $(RUN_BUILD_DIR) -j$(JOBS) --target sidekick_icon; \
	fi

web: web-deps web-icon-tool
	SIDEKICK_ICON_TOOL=$(abspath $(WEB_ICON_TOOL)) tools/web/build.sh $(WEB_BUILD_DIR) $(JOBS)

web-serve: web
	@echo "web-serve: open http://127.0.0.1:$(PORT)/sidekick.html (Ctrl+C stops)"
	/usr/bin/python3 tools/web/serve.py $(WEB_BUILD_DIR) $(PORT)

web-measure: web
	node tools/web/measure.mjs $(WEB_BUILD_DIR) --shots $(WEB_BUILD_DIR)/shots $(ARGS)

format: deps
	tools/check-format.sh --fix

clean:
	rm -rf $(BUILD_DIR) $(RUN_BUILD_DIR) $(WEB_BUILD_DIR) build-sanitize-*/
