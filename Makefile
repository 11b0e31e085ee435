# The two commands of the README: `make run` builds and starts the game, `make test`
# builds and runs every test (unit, end-to-end, install, the browser build in headless
# Chromium, and the sanitizer build). Plain `make` builds the game alone; `make package`
# builds the Debian packages; `make web` the browser build; `make clang` builds every target
# with clang as well (CI runs it before `make test`). `make install` and `make uninstall`
# put the game that `make` builds into PREFIX and take it out again.
#
# WEB=0 leaves the browser build out of `make test`: neither emscripten nor Chromium is
# installed or run, and the browser tests skip, saying why.
WEB ?= 1
BUILD ?= build
GAME_BUILD ?= build-game
ASAN_BUILD ?= build-asan
PACKAGE_BUILD ?= build-package
CLANG_BUILD ?= build-clang
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
# Empty: the prefix the build was configured with (/usr/local).
PREFIX ?=
NO_WEB = $(filter 0,$(WEB))

.PHONY: game run test build clang deps player-deps package-deps web-deps format-check assets bench bench-display package clean soak web install uninstall

# The game alone, in a build dir of its own: no tests and no generators to build, and only
# the player's packages to install.
game: player-deps
	cmake -S . -B $(GAME_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIK_TESTS=OFF -DVANTRIK_TOOLS=OFF
	cmake --build $(GAME_BUILD) -j $(JOBS)

run: game
	./$(GAME_BUILD)/vantrik

# For example `make install PREFIX=$$HOME/.local`, which needs no root.
install: game
	cmake --install $(GAME_BUILD) $(if $(PREFIX),--prefix $(PREFIX))

uninstall:
	cmake --build $(GAME_BUILD) --target uninstall

player-deps:
	@scripts/install-deps player

package-deps:
	@scripts/install-deps package

deps:
	@scripts/install-deps dev $(if $(NO_WEB),--no-web)

# Everything, warnings as errors, as CI builds it.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIK_TESTS=ON -DVANTRIK_TOOLS=ON -DVANTRIK_WERROR=ON -DVANTRIK_WEB_BUILD=$(if $(NO_WEB),,$(abspath $(WEB_BUILD)))
	cmake --build $(BUILD) -j $(JOBS)

# Every target once more with Debian's other compiler, warnings as errors; the tests run
# in the g++ builds only.
clang: deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIK_TESTS=ON -DVANTRIK_TOOLS=ON -DVANTRIK_WERROR=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)

test: build $(if $(NO_WEB),,web) format-check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTRIK_SANITIZE=ON -DVANTRIK_TESTS=ON -DVANTRIK_TOOLS=OFF -DVANTRIK_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# The browser build in $(WEB_BUILD): index.html, vantrik.js, vantrik.wasm and vantrik.data, to
# serve from one directory. Emscripten's compiler runs on node, which must find Debian's
# JavaScript modules (acorn) where Debian puts them. The compiler flags in the environment
# are the host compiler's (a Debian package build exports its hardening flags): emcc could
# not link their stack protector, so the browser build never sees them.
WEB_ENV = env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
  NODE_PATH=$(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs
web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-deps:
	@scripts/install-deps web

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
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTRIK_SANITIZE=ON -DVANTRIK_TESTS=ON -DVANTRIK_TOOLS=OFF -DVANTRIK_WERROR=ON
	cmake --build $(ASAN_BUILD) --target soak -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 ./$(ASAN_BUILD)/tests/soak/soak --games 10000 --jobs 4

# The real game under Xvfb, its display choice against the library default; options in
# BENCH_ARGS, for example BENCH_ARGS="--load --runs 5".
bench-display: build
	bench/display.sh $(BENCH_ARGS) ./$(BUILD)/vantrik

# A distribution names itself, for example
#   make package PACKAGE_OPTIONS='-DVANTRIK_MAINTAINER="Jane Doe <jane@example.org>" -DVANTRIK_URL=https://...'
package: package-deps
	JOBS=$(JOBS) scripts/package $(PACKAGE_BUILD) $(PACKAGE_OPTIONS)

clean:
	rm -rf $(BUILD) $(GAME_BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD) $(CLANG_BUILD) $(WEB_BUILD)
