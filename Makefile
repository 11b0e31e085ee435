# The two commands of the README: `make run` builds and starts the game, `make test`
# builds and runs every test (unit, end-to-end, and the sanitizer build).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: run test build deps format-check assets bench bench-display clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vantrik

test: build format-check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTRIK_SANITIZE=ON -DVANTRIK_TOOLS=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

assets: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target assets -j $(JOBS)

bench: build
	./$(BUILD)/bench/frame_bench

# The real game under Xvfb, its display choice against the library default; options in
# BENCH_ARGS, for example BENCH_ARGS="--load --runs 5".
bench-display: build
	bench/display.sh $(BENCH_ARGS) ./$(BUILD)/vantrik

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
