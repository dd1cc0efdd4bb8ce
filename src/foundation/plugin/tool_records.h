/* What a tool is told about the pointer and its settings panel. Plain C: plug-in tools receive the same record. */
#pragma once

#include <stdbool.h>
#include <stdint.h>

/* Where the pointer is. All but the pane pixel may be zero when it is not over the heightfield. */
typedef struct MSF_POINTER_POSITION {
    double elevation;       /* interpolated at the pointer */
    int32_t from_host;      /* 1 in every call of a plug-in */
    float heixel_elevation; /* of the post at (column, row) */
    int32_t column;
    int32_t row;
    float grid_x; /* the column and the row, with fractions */
    float grid_z;
    float centred_x; /* from the heightfield's centre, along the scene's axes */
    float centred_z;
    int32_t pane_x;
    int32_t pane_y;
    bool inside;      /* over the heightfield */
    bool inside_cell; /* of a dab: and short of the last row and column */
    bool from_map;    /* else from the scene pane */
} MSF_POINTER_POSITION;

enum MSF_TOOL_EVENT_CODE {
    MSF_TOOL_HOVER = 0,
    MSF_TOOL_LEFT_DOWN = 1,
    MSF_TOOL_LEFT_DRAG = 2,
    MSF_TOOL_LEFT_UP = 3,
    MSF_TOOL_RIGHT_DOWN = 4,
    MSF_TOOL_RIGHT_DRAG = 5,
    MSF_TOOL_RIGHT_UP = 6,
    MSF_TOOL_BUILD_SETTINGS = 7,
    MSF_TOOL_SHOW_SETTINGS = 8,
    MSF_TOOL_SETTINGS_TEXT_CHANGED = 9,
    MSF_TOOL_SETTINGS_BUTTON_CLICKED = 10,
    MSF_TOOL_BRUSH_DAB = 11, /* a plug-in brush's dab; the second argument is its MSF_DAB_BLOCK */
    MSF_TOOL_DRAW_RETICLE = 14,
    MSF_TOOL_BRUSH_STROKE_BEGINS = 15 /* the argument points to an int32_t, 1 when a stroke is replayed */
};

enum MSF_DEVICE_FLAG {
    MSF_DEVICE_SHIFT = 0x01,
    MSF_DEVICE_CONTROL = 0x02,
    MSF_DEVICE_LEFT_BUTTON = 0x08, /* the button of the gesture */
    MSF_DEVICE_RIGHT_BUTTON = 0x10,
    MSF_DEVICE_BARREL_BUTTON_1 = 0x40,
    MSF_DEVICE_BARREL_BUTTON_2 = 0x80
};

/* The stylus or mouse, and the keys that are held. */
typedef struct MSF_DEVICE_STATE {
    float tilt[3];
    float pressure;        /* from 0 to 1 */
    float shaped_pressure; /* after a brush tool's pressure curve */
    uint32_t flags;        /* of MSF_DEVICE_FLAG */
} MSF_DEVICE_STATE;

typedef struct MSF_TOOL_EVENT {
    void* argument;        /* the panel, in the settings events */
    void* second_argument; /* the dab of a plug-in brush */
    float time;            /* in seconds since the program started */
    uint32_t plugin_index;
    int32_t code; /* an MSF_TOOL_EVENT_CODE */
    MSF_POINTER_POSITION position;
    MSF_DEVICE_STATE device;
    bool show_pointer; /* set by a plug-in that wants the brush outline and the status report */
} MSF_TOOL_EVENT;
