# The two commands of the README: `make run` builds and starts the game, `make test`
# builds and runs every test (unit, end-to-end, and the sanitizer build).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: run test build deps format-check assets bench clean soak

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

# 10,000 seeded games of random play under ASan+UBSan, in four processes; a failure names
# its seed, and `soak --seed N` plays that game again.
soak: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTRIK_SANITIZE=ON -DVANTRIK_TOOLS=OFF
	cmake --build $(ASAN_BUILD) --target soak -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 ./$(ASAN_BUILD)/tests/soak/soak --games 10000 --jobs 4

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
