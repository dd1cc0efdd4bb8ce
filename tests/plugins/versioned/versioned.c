/* A module that the loader refuses: the library it needs is found, but without the version of verdep_answer that the
 * module was linked against. */
int verdep_answer(void);

int versioned_answer(void) {
    return verdep_answer();
}
