/* The records in which plug-ins are told about heightfields and masks. Plain C: both sides include it. */
#pragma once

#include <stdint.h>

/* The samples of an intensity map. */
typedef struct MSF_RASTER_DESCRIPTION {
    const void* data; /* null when there is no map */
    int32_t row_stride;
    int32_t width;
    int32_t height;
    int32_t offset_x; /* the placement of a brush; else 0 */
    int32_t offset_y;
    int32_t bits;
} MSF_RASTER_DESCRIPTION;

/* The size and range of a heightfield. Its elevations are handed over separately. */
typedef struct MSF_HF_INFO {
    double lowest;
    double highest;
    int32_t width;
    int32_t breadth;
    int32_t bytes_per_post;
    int32_t row_stride;
    int32_t reserved[4];    /* never written */
    int32_t post_format[4]; /* always 4, 0, 1, 1 */
} MSF_HF_INFO;

/* What constrains the edits of a heightfield. */
typedef struct MSF_HF_LIMITS {
    double elevmin;
    double elevmax;
    double eelevmin;
    double eelevmax;
    int32_t cr_l; /* the work area, all edges included */
    int32_t cr_t;
    int32_t cr_r;
    int32_t cr_b;
    uint8_t has_work_area;
    MSF_RASTER_DESCRIPTION brush;
} MSF_HF_LIMITS;
