// The benchmarks' precompiled headers are built with this target and reused by every benchmark.
