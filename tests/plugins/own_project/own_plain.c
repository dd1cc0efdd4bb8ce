/* A module in C against the interface header alone, which refuses every host. */
#include "plugin_api.h"

__attribute__((visibility("default"))) MSF_ERRCODE MesaformPIDLL_Init(const MSF_HOST_TABLE* table, int32_t* count) {
    (void)table;
    *count = 0;
    return MSF_NOT_AVAILABLE;
}

__attribute__((visibility("default"))) void MesaformPIDLL_Shutdown(void) {}
