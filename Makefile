# Smile Clinic: `make play` to play, `make test` to build and run every test.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build test play sanitize soak clean web play-web

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLINIC_TESTS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

test: build web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Only what playing needs: the play packages, then the game and its assets. A build folder
# made here leaves the tests out; one that has them keeps them.
play:
	@bash scripts/deps.sh play
	@test -f $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLINIC_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target clinic -- --no-print-directory
	@bash scripts/play.sh $(BUILD)

# The browser site in $(BUILD)/web (emscripten); play-web serves it on 127.0.0.1.
web: build
	@bash scripts/web.sh $(BUILD)

play-web: web
	@node tests/web/serve.mjs $(BUILD)/web

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer (fontconfig's
# own leaks are not ours, so leak reports are off).
CONFIGURE_SANITIZED = cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
sanitize: deps
	@$(CONFIGURE_SANITIZED)
	@ASAN_OPTIONS=detect_leaks=0 cmake --build $(BUILD)-asan -j $(JOBS) -- --no-print-directory
	@cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -E fuzz

# Random play in every operation, each burst finished by the autoplay, under the same
# sanitizers: SOAK_MINUTES simulated minutes per operation (replays of faults in
# $(BUILD)-asan/soak-out).
SOAK_MINUTES ?= 30
SOAK_SEED ?= 1
soak: deps
	@$(CONFIGURE_SANITIZED)
	@ASAN_OPTIONS=detect_leaks=0 cmake --build $(BUILD)-asan -j $(JOBS) --target clinic_soak -- --no-print-directory
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(BUILD)-asan/soak/clinic_soak --minutes $(SOAK_MINUTES) --seed $(SOAK_SEED) --out $(BUILD)-asan/soak-out

clean:
	rm -rf $(BUILD)
