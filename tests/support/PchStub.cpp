// The test programs' precompiled headers are built with this target and reused by every
// GoogleTest program.
