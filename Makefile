# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)

# What each command asks of install-deps and of the build: `make run` builds no tests,
# `make test` builds them and installs their tools, `make bench` adds the benchmarks.
DEPS_OPTIONS ?=
CMAKE_OPTIONS ?=

.PHONY: all deps configure build run test makefiles-build dist deb deb-with-tests deb-in-chroot \
	reproducible screenshots fuzz bench clean

all: build

deps:
	scripts/install-deps $(DEPS_OPTIONS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_OPTIONS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: CMAKE_OPTIONS = -DBUILD_TESTING=OFF -DDORUN_BENCH=OFF
run: build
	$(BUILD)/src/dorun

test: DEPS_OPTIONS = --test
# The tests build with warnings as errors, so a warning cannot land unseen.
test: CMAKE_OPTIONS = -DBUILD_TESTING=ON -DDORUN_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
test: build makefiles-build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same build through CMake's default generator, Unix Makefiles, as Debian's build daemons
# build (dh's CMake build uses it): Ninja forgives what Makefiles do not (a custom command's
# output folder that nobody creates). Its tests are those of the Ninja build; the command
# line's alone run here. It builds with the fortification level a newer dpkg sets, which the
# project's flags must leave alone: a second definition would be a warning, here an error.
MAKEFILES_BUILD = $(BUILD)/makefiles
makefiles-build: deps
	cmake -S . -B $(MAKEFILES_BUILD) -G "Unix Makefiles" $(CMAKE_OPTIONS) \
		-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=3
	cmake --build $(MAKEFILES_BUILD) -j $(JOBS)
	ctest --test-dir $(MAKEFILES_BUILD) --output-on-failure -R '^cli/'

# The release tarball of HEAD (the tree without debian/), $(BUILD)/dorun-<version>.tar.xz.
dist:
	scripts/dist $(BUILD) HEAD

# The Debian source package (its upstream tarball made as `make dist` makes it, of the
# working tree) and the packages, built through debian/ by dpkg-buildpackage from a copy in
# $(BUILD)/deb-src, without tests; the .dsc, the tarballs, the .deb files, .buildinfo and
# .changes go to $(BUILD). Then lintian on all of it (pedantic, overrides only with a reason)
# and the package's own checks. `make deb-with-tests` builds the same with the package's tests,
# as Debian's build daemons do; `make deb-in-chroot` builds with them in a clean Debian 12
# chroot that has nothing but the build dependencies (slow: it makes the chroot each time).
DEB_OPTIONS ?=
deb: DEPS_OPTIONS = --deb
deb-with-tests: DEPS_OPTIONS = --deb --test
deb-with-tests: DEB_OPTIONS = --tests
deb deb-with-tests:
	scripts/install-deps $(DEPS_OPTIONS)
	scripts/build-deb $(DEB_OPTIONS) $(BUILD)
	/usr/bin/python3 tests/packaging/test_deb.py --changes $(BUILD)/dorun_*.changes

deb-in-chroot:
	scripts/install-deps --deb --chroot
	scripts/build-in-chroot $(BUILD)/chroot
	/usr/bin/python3 tests/packaging/test_deb.py --changes $(BUILD)/chroot/dorun_*.changes

# Two packages of the committed tree (HEAD), built in two different folders, must be the same
# bytes.
reproducible:
	scripts/install-deps --deb
	tests/packaging/reproducible.sh $(BUILD)/reproducible

# The pictures of the metainfo and the README, taken from the real program by the e2e test.
screenshots: DEPS_OPTIONS = --test
screenshots: CMAKE_OPTIONS = -DBUILD_TESTING=ON -DDORUN_BENCH=OFF
screenshots: build
	ctest --test-dir $(BUILD) --output-on-failure -R '^e2e/screenshots/'
	cp $(BUILD)/screenshots/hauptfenster.png $(BUILD)/screenshots/rechner.png packaging/screenshots/

# libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer, built by clang,
# and a short run of each.
fuzz:
	scripts/install-deps --fuzz
	CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DDORUN_FUZZ=ON -DDORUN_GUI=OFF
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-fuzz --output-on-failure

# In-process benchmarks (the model, the windows' refreshes and ticks), then start-up and idle
# side by side with a minimal Qt Widgets program; the table goes to $(BUILD)/bench-results.md.
bench: DEPS_OPTIONS = --bench
bench: CMAKE_OPTIONS = -DDORUN_BENCH=ON
bench: build
	$(BUILD)/bench/bench_household --benchmark_out=$(BUILD)/bench-household.json \
		--benchmark_out_format=json
	$(BUILD)/bench/bench_windows --benchmark_out=$(BUILD)/bench-windows.json \
		--benchmark_out_format=json
	/usr/bin/python3 bench/startup.py --build $(BUILD) --results $(BUILD)/bench-results.md \
		--benchmarks $(BUILD)/bench-household.json $(BUILD)/bench-windows.json

clean:
	rm -rf $(BUILD) build-fuzz
