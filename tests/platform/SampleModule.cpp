// A shared library for the tests to load.

extern "C" [[gnu::visibility("default")]] int Answer() {
    return 42;
}
