# The two commands of every checkout:
#   make run    install what is missing, build, start the main edition
#   make test   install what is missing, build, run every test headless
PRESET ?= debug
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run test bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build --preset $(PRESET)

run: build
	cd $(BUILD_DIR)/bin && ./qel3 $(if $(wildcard $(BUILD_DIR)/bin/Maps/Sample.qm3),Maps/Sample.qm3,)

test: build
	ctest --preset $(PRESET)

bench:
	$(MAKE) build PRESET=release
	./build/release/bench/qel3_bench

fuzz: deps
	cmake --preset fuzz && cmake --build --preset fuzz

clean:
	rm -rf build
