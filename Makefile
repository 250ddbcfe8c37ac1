# Two commands for a new machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

# Debian 12 packages the build and the tests need.
PACKAGES := build-essential cmake ninja-build pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev python3 \
	qt6-base-dev libqt6opengl6-dev libxkbcommon-dev libace-dev libboost-regex-dev zlib1g-dev libminizip-dev \
	libgsf-1-dev libxlsxwriter-dev libglu1-mesa-dev libgl1-mesa-dri fontconfig fonts-wqy-microhei \
	xvfb xauth poppler-utils python3-olefile python3-shapely

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export LANG := C.UTF-8

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/bin/Merovast ]; then \
		$(BUILD_DIR)/bin/Merovast; \
	else \
		echo "Built. The main program does not exist yet; what there is to run:"; \
		echo "  make test    every test"; \
		echo "  make bench   the benchmarks ($(BUILD_DIR)/bench/)"; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD_DIR)
