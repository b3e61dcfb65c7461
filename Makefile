# Top-level driver: `make` builds everything into build/, `make test` builds
# and runs every test, `make run` starts the planner on the SAMPLE database.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RUNDIR ?= $(HOME)/orvandel-book

.PHONY: all programs test run clean fuzz

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD)

programs: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target ORVMENU ORVBOOK ORVSORT ORVFIX

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Copies the shipped data to a working directory (the shipped files stay
# clean) and starts the planner there.
run: programs
	mkdir -p "$(RUNDIR)"
	cp -n data/* "$(RUNDIR)/" 2>/dev/null || true
	cd "$(RUNDIR)" && "$(CURDIR)/$(BUILD)/bin/ORVMENU"

fuzz:
	cmake -S tests/fuzz -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD)/fuzz -j $(JOBS)

clean:
	rm -rf $(BUILD)
