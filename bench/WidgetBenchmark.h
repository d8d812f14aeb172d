#pragma once

// The main of a benchmark of real widgets on Qt's offscreen platform: figures printed as they come
// (also into a file), the platform's notes on what it cannot do with a window left out, the program's
// own style; then measure(size, runs) for every library size (see BenchSizes.h).
int runWidgetBenchmark(int argc, char** argv, void (*measure)(int size, int runs));
