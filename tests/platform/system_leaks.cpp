// Built with the address sanitizer, the tests check that nothing of ours leaks. The session bus library keeps a few
// blocks until the process ends, which are no fault of ours.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
