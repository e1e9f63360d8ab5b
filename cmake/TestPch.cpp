// The one translation unit that precompiles GoogleTest for every test executable.
