/* A record of what the test modules were asked to do, shared by the modules and the test programs that load them, so
 * that loads, inits, shutdowns and unloads are counted rather than assumed. Plain C, for the C modules too. */
#ifndef MESAFORM_PLUGIN_CALLS_H
#define MESAFORM_PLUGIN_CALLS_H

#ifdef __cplusplus
extern "C" {
#endif

#define PLUGIN_CALLS_API __attribute__((visibility("default")))

/* Counts one event, such as "load", "init" or "shutdown Add One", of the module. */
PLUGIN_CALLS_API void plugin_calls_note(const char* module, const char* event);
PLUGIN_CALLS_API int plugin_calls_count(const char* module, const char* event);

/* A value that a module found, such as the answer of a host entry; NaN when it was never set. */
PLUGIN_CALLS_API void plugin_calls_set_value(const char* module, const char* name, double value);
PLUGIN_CALLS_API double plugin_calls_value(const char* module, const char* name);

PLUGIN_CALLS_API void plugin_calls_reset(void);

#ifdef __cplusplus
}
#endif

#endif
