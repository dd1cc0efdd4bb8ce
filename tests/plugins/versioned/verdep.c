/* A library of one function, built twice under one name: once with the version that versioned.mtf is linked against,
 * and once, where that module looks for it at run time, with another. */
int verdep_answer(void) {
    return 42;
}
