# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test fuzz bench clean

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/dorun

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer, built by clang.
fuzz:
	scripts/install-deps --fuzz
	CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DDORUN_FUZZ=ON -DDORUN_GUI=OFF
	cmake --build build-fuzz -j $(JOBS)

# Model benchmarks, then start-up side by side with a minimal Qt Widgets program.
bench: build
	scripts/install-deps --bench
	$(BUILD)/bench/bench_household
	/usr/bin/python3 bench/startup.py --build $(BUILD)

clean:
	rm -rf $(BUILD) build-fuzz
