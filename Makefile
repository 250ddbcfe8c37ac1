# Two commands for a new machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

# Debian 12 packages the program needs to build and run (`make run`).
PACKAGES := build-essential cmake ninja-build pkg-config ccache \
	qt6-base-dev libqt6opengl6-dev libxkbcommon-dev libace-dev libboost-regex-dev zlib1g-dev libminizip-dev \
	libgsf-1-dev libsodium-dev libglu1-mesa-dev libgl1-mesa-dri fontconfig fonts-wqy-microhei \
	qt6-translations-l10n

# What only the tests and benchmarks need on top (`make test`, `make bench`): the frameworks, an
# X server, a window manager and real pointer and key input for window-system tests, and
# independent readers of the files the program writes (PDF, OLE, geometry, LibreOffice for workbooks).
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev python3 \
	xvfb xauth libxtst-dev openbox xdotool x11-utils poppler-utils python3-olefile python3-shapely libreoffice-calc-nogui

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# The program itself runs in the user's language; builds and tests in a fixed one.
USER_LANG := $(or $(LANG),C.UTF-8)
export LANG := C.UTF-8

.PHONY: all deps test-deps configure configure-program build build-program run install test bench clean

all: build

# Installs those of the packages $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi
endef

# Configures the build folder with the tests and benchmarks on ($(1) = ON) or off, unless it
# already is.
define configure_with_tests
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || ! grep -qx 'MEROVAST_TESTS:BOOL=$(1)' $(BUILD_DIR)/CMakeCache.txt \
		|| ! grep -qx 'MEROVAST_BENCH:BOOL=$(1)' $(BUILD_DIR)/CMakeCache.txt; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DMEROVAST_TESTS=$(1) -DMEROVAST_BENCH=$(1); \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

test-deps:
	$(call install_missing,$(PACKAGES) $(TEST_PACKAGES))

configure-program: deps
	$(call configure_with_tests,OFF)

configure: test-deps
	$(call configure_with_tests,ON)

build-program: configure-program
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build-program
	LANG=$(USER_LANG) $(BUILD_DIR)/bin/merovast

# The desktop entry and the "*.kqd" file type, for the user running it, pointing at the
# program folder $(BUILD_DIR)/bin.
install: build-program
	cmake --install $(BUILD_DIR) --component desktop

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD_DIR)
