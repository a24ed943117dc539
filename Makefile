# The two commands of the README:
#   make run    installs what is missing, builds the release preset and starts the game
#   make test   installs what is missing, builds the sanitizer preset and runs every test
#   make fuzz   builds the fuzz preset (clang) and runs each fuzz target for FUZZ_SECONDS
#   make balance     plays the release build in four styles and writes docs/balance/index.html
#   make package     builds the Debian package from the release build into build/release/package
#   make web    builds the game as a static page into build/web (Emscripten, libraries from Debian's sources)
#   make serve  builds it and serves it at http://localhost:$(WEB_PORT)
#   make web-test    builds it and plays it in headless Chromium (tests/web)
JOBS ?= $(shell nproc)
# The program's tests (tests/app) spend most of their time waiting for the game's frames, which
# run in real time, so twice as many tests run at once as there are cores.
TEST_JOBS ?= $(shell echo $$(( 2 * $(JOBS) )))
PRESET_TEST ?= debug-asan
ARGS ?=
FUZZ_SECONDS ?= 60
WEB_PORT ?= 8000
WEB_JOBS ?= $(shell n=$$(nproc); echo $$(( n < 8 ? n : 8 )))

.PHONY: run test fuzz deps deps-develop build-release build-test bench tidy format format-check tsan check-generated balance \
	balance-check package package-check clean web web-deps serve web-test

# A player's build installs only what the game needs; everything else also installs the tools
# of the tests, lints, fuzzing and the package.
deps:
	./scripts/install-deps.sh player

deps-develop:
	./scripts/install-deps.sh develop

# The game alone: a player's build compiles no tests or benchmarks.
build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target idle-channel

build-test: deps-develop
	cmake --preset $(PRESET_TEST)
	cmake --build --preset $(PRESET_TEST) -j $(JOBS)

run: build-release
	./build/release/idle-channel $(ARGS)

test: build-test
	ctest --preset $(PRESET_TEST) -j $(TEST_JOBS) --no-tests=error
	$(MAKE) web-test

fuzz: deps-develop
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./fuzz/run.sh

# Every benchmark in one run, then each figure against its goal in one table (bench/report.py).
bench: build-release deps-develop
	cmake --build --preset release -j $(JOBS)
	python3 bench/report.py build/release

# The tests whose work runs off the frame thread (scene preparation, the store), under
# ThreadSanitizer. The preset names them by words of their names (IC_TEST_WORDS) and builds only
# the test files that hold them.
tsan: deps-develop
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# clang-tidy on the engine's core and the files recent commits touched (scripts/tidy.sh).
tidy: build-test
	./scripts/tidy.sh

# Every C++ file in the tree's format (.clang-format): `format` rewrites them, `format-check` fails on any that is off.
CXX_FILES = $(shell git ls-files '*.cpp' '*.hpp')
format:
	clang-format -i $(CXX_FILES)
format-check: deps-develop
	clang-format --dry-run -Werror $(CXX_FILES)

# The generated content (balance tables, sounds, sprites) is what its generators write today.
check-generated: deps-develop
	python3 tools/balance/balance.py check
	python3 tools/make_sounds.py --check
	for m in items maps ui boosters offers side_income story shop tasks icon; do python3 tools/art/$$m.py --check >/dev/null || exit 1; done

# The balance report: the release build plays the shipped content headless (tools/balance/report.py).
balance: build-release deps-develop
	python3 tools/balance/report.py write

# CI's look at the same play: fails on a long stretch with nothing affordable, a broken run, or a
# committed report that is not the one the game makes now (run `make balance` and commit it).
balance-check: build-release deps-develop
	python3 tools/balance/report.py check

# The Debian package of the release build, and CI's check of what it installs (scripts/check-package.sh).
package: build-release deps-develop
	cmake --build --preset release -j $(JOBS) --target package-docs
	cd build/release && cpack -B package
	ls -l build/release/package/*.deb

package-check: package
	./scripts/check-package.sh build/release/package/idle-channel_*.deb

# The browser build. Emscripten's own scripts need Debian's acorn, which a Node.js from
# elsewhere on PATH does not find by itself.
web-deps:
	./scripts/install-deps.sh web
	NODE_PATH=/usr/share/nodejs JOBS=$(WEB_JOBS) ./scripts/build-web-deps.sh

web: web-deps
	NODE_PATH=/usr/share/nodejs cmake --preset web
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(WEB_JOBS)
	@ls -l build/web

serve: web
	python3 scripts/serve-web.py build/web $(WEB_PORT)

# The page played in Debian's Chromium, headless (tests/web, with playwright-core from npm and
# no browser download), one file at a time; the release build's window is what the page's
# pictures are compared with. The time-out only ends a test that hangs.
web-test: web build-release deps-develop
	cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
	node --test --test-concurrency=1 --test-timeout=600000 tests/web/

clean:
	rm -rf build
