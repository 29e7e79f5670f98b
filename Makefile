# The README's two commands end here: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test build build-asan fuzz clean bench format

build:
	cmake --preset default -DKIV_WERROR=ON
	cmake --build build/default -j $(JOBS)

build-asan:
	cmake --preset asan -DKIV_WERROR=ON
	cmake --build build/asan -j $(JOBS)

# Builds the demonstration alone (not the tests) and runs it, after checking for a display.
run:
	JOBS=$(JOBS) ./scripts/run-demo build/default

# Every test: the normal build (with the formatting check, and the library installed, packaged
# and used by examples/palette, all inside build/default), the sanitizer build, then a short fuzz
# run.
test: build build-asan
	ctest --test-dir build/default --output-on-failure -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)
	./scripts/fuzz-short

# Formats every C++ file of the tree with .clang-format.
format:
	./scripts/format

# Every benchmark figure with its budget (not part of the tests): see bench/README.md.
bench:
	./bench/run

clean:
	rm -rf build out
