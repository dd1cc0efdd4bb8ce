/* How the plain C test modules answer the host's About questions: a text cut to the buffer's length, or one integer.
 * A null buffer is not written to. */
#ifndef MESAFORM_PLAIN_ANSWERS_H
#define MESAFORM_PLAIN_ANSWERS_H

#include <stdint.h>
#include <string.h>

/* At most `length` characters and the terminating zero. */
static inline void answer_text(void* destination, uint32_t length, const char* text) {
    size_t size = strlen(text);
    if (!destination) return;
    if (size > length) size = length;
    memcpy(destination, text, size);
    ((char*)destination)[size] = 0;
}

static inline void answer_integer(void* destination, int32_t value) {
    if (destination) memcpy(destination, &value, sizeof value);
}

#endif
