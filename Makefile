# Entry points: `make demo`, `make test`, `make bench`, `make fuzz`.
JOBS ?= $(shell nproc)
TEST_DIR  := build/test
REL_DIR   := build/release
FUZZ_DIR  := build/fuzz
PKG_DIR   := build/package

.PHONY: deps demo test bench fuzz package install clean

deps:
	@scripts/install-deps

$(REL_DIR)/build.ninja: | deps
	cmake -S . -B $(REL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON

# The programs scripts/demo runs, and nothing else (no tests, no benchmarks).
DEMO_TARGETS := CorvaneStation vu-simulator tachosynth_cli tachodump corvane-cardreader card-simulator corvane-archive

demo: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS) --target $(DEMO_TARGETS)
	scripts/demo $(REL_DIR)

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)
	scripts/bench $(REL_DIR)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	scripts/fuzz $(FUZZ_DIR)

# A Debian package of the installed files (built for /usr), in build/package.
$(PKG_DIR)/build.ninja: | deps
	cmake -S . -B $(PKG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr

package: deps $(PKG_DIR)/build.ninja
	cmake --build $(PKG_DIR) -j $(JOBS) --target corvane_installed
	cd $(PKG_DIR) && cpack -G DEB

install: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS) --target corvane_installed
	cmake --install $(REL_DIR)

clean:
	rm -rf build
