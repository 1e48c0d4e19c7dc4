# Smile Clinic: `make play` to play, `make test` to build and run every test.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build test play demo clean

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: build
	@bash scripts/play.sh $(BUILD)

clean:
	rm -rf $(BUILD)
