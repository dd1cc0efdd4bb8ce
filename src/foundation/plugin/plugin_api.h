/* The interface between the program and its plug-in modules. Plain C, with no other includes than the C library's and
 * the two record headers beside it, so that a module may be written in C against this header alone; the program's
 * plug-in host and the SDK include it too.
 *
 * Records keep their fields in the order the interface gives them, with fixed-width types and natural alignment, never
 * packed. A record's size word holds the interface's number for it (MSF_HOST_TABLE_SIZE and so on) as a version mark,
 * not its sizeof, and nobody copies a record by its size word.
 *
 * A settings block (the block of MSF_ABOUT_SETTINGS_SIZE bytes that the host keeps for a plug-in, and the read and
 * write blocks of a heightfield format) is stored byte for byte in settings files, documents and preferences. It may
 * hold only fixed-width fields (int8_t to int64_t, uint8_t to uint64_t, float, double and arrays of char): never a
 * pointer, a long or a size_t. The host fills a new block with zeros before it asks the plug-in for its defaults. */
#ifndef MESAFORM_PLUGIN_API_H
#define MESAFORM_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#include "raster_records.h"
#include "tool_records.h"

#ifdef __cplusplus
extern "C" {
#define MSF_STATIC_ASSERT(condition, message) static_assert(condition, message)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define MSF_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#else
#define MSF_STATIC_ASSERT_JOIN2(a, b) a##b
#define MSF_STATIC_ASSERT_JOIN(a, b) MSF_STATIC_ASSERT_JOIN2(a, b)
#define MSF_STATIC_ASSERT(condition, message) \
    typedef char MSF_STATIC_ASSERT_JOIN(msf_static_assert_, __LINE__)[(condition) ? 1 : -1]
#endif

/* ---------------------------------------------------------------------------------------------------------------------
 * Result codes. Every export and every host entry answers one of these, 0 for success. Inside an SDK module the same
 * values are thrown to abandon an operation, so in C++ this is a type of its own, distinct from a plain integer. */

#ifdef __cplusplus
enum MSF_ERRCODE : int32_t {
#else
enum MSF_ERRCODE {
#endif
    MSF_OK = 0,
    MSF_FAILED = 1,               /* an exception left the plug-in, or it gave up with an error text */
    MSF_BAD_SLOT = 2,             /* the heightfield slot is not in use */
    MSF_RECORD_TOO_SMALL = 3,     /* a registration record of another size than 20, a view record below 184 */
    MSF_DATA_ENDED = 4,           /* the data ended before the format said it would */
    MSF_HOST_REFUSED = 5,         /* a memory block or slot refused, or an operation inside the host failed */
    MSF_NOT_AVAILABLE = 6,        /* the table is too small for the module, or not for this plug-in or slot */
    MSF_OUT_OF_RANGE = 10,        /* a value, rectangle or enumeration out of range */
    MSF_MISSING_HOST_OBJECT = 12, /* a view, a render target, a settings block */
    MSF_BAD_INDEX = 13,           /* the plug-in index is 0 or beyond the module's count */
    MSF_UNSUPPORTED_MODE = 14,    /* a mode or a combination of modes that the service does not support */
    MSF_OUTSIDE_HEIGHTFIELD = 15, /* a position outside the heightfield */
    MSF_NOT_MODIFYING = 16,       /* the heightfield is not between begin_modify and end_modify */
    MSF_NOT_FOR_THIS_KIND = 17,   /* the service is not allowed for this plug-in kind */
    MSF_BAD_LENGTH = 18,          /* an index or a length out of range, or a missing session object */
    MSF_NULL_POINTER = 19         /* a required pointer is null */
};
typedef enum MSF_ERRCODE MSF_ERRCODE;
MSF_STATIC_ASSERT(sizeof(MSF_ERRCODE) == 4, "result codes are 32-bit");

/* What a tool plug-in's event entry may also answer: the event is then left out of the stroke's record. */
enum MSF_TOOL_RESULT { MSF_TOOL_EVENT_IGNORED = 20, MSF_TOOL_EVENT_NOT_FOR_REPLAY = 22 };

/* ---------------------------------------------------------------------------------------------------------------------
 * Plug-in kinds and the registration record. */

enum MSF_PLUGIN_KIND {
    MSF_KIND_FILTER = 0,
    MSF_KIND_OUTPUTTER = 1,
    MSF_KIND_INPUTTER = 2,
    MSF_KIND_REPORTER = 3,
    MSF_KIND_BUMPMAPPER = 4, /* shaders, accepted only from modules in the shaders folder */
    MSF_KIND_COLORIZER = 5,
    MSF_KIND_SELECTOR = 6,
    MSF_KIND_RENDERER = 7,
    MSF_KIND_VIEWER = 8,
    MSF_KIND_TOOL = 9,
    MSF_KIND_HEIGHTFIELD_FORMAT = 10
};
#define MSF_KIND_COUNT 11

#define MSF_REGISTRATION_SIZE 20
#define MSF_MAX_PLUGINS_PER_MODULE 20

/* Filled by MesaformPlugin_Register. The module refuses a record whose size is not MSF_REGISTRATION_SIZE with
 * MSF_RECORD_TOO_SMALL and writes nothing. */
typedef struct MSF_REGISTRATION {
    int32_t size;  /* MSF_REGISTRATION_SIZE, written by the host */
    int32_t index; /* 1-based, written by the host */
    int32_t kind;  /* an MSF_PLUGIN_KIND */
    int32_t major_version;
    int32_t minor_version;
} MSF_REGISTRATION;
MSF_STATIC_ASSERT(sizeof(MSF_REGISTRATION) == 20, "the registration record is 20 bytes");

/* ---------------------------------------------------------------------------------------------------------------------
 * About codes (MesaformPlugin_About). A text answer is at most `length` characters and a terminating zero, so the
 * destination holds length + 1 bytes; an integer answer is one int32_t written at the destination whatever the length;
 * a null destination receives nothing. A code that the plug-in does not answer leaves an integer destination as it was
 * and gives a text destination the single zero byte. The lengths are those the host passes. */

enum MSF_ABOUT_CODE {
    MSF_ABOUT_NAME = 0,                     /* text; a name ending in "..." has a settings dialog */
    MSF_ABOUT_CATEGORY = 1,                 /* text */
    MSF_ABOUT_AUTHOR = 2,                   /* text */
    MSF_ABOUT_WEB_PAGE = 3,                 /* text */
    MSF_ABOUT_DOCUMENTATION = 4,            /* text; ".kind\\module\\index.htm" names a file of the documentation */
    MSF_ABOUT_COPYRIGHT = 5,                /* text */
    MSF_ABOUT_COMPANY = 6,                  /* text */
    MSF_ABOUT_SHOW_ABOUT_BOX = 7,           /* no answer: the plug-in shows its own box */
    MSF_ABOUT_DESCRIPTION = 9,              /* text, one line */
    MSF_ABOUT_SETTINGS_SIZE = 10,           /* integer, bytes */
    MSF_ABOUT_TOOLBAR_ICON = 11,            /* tools: MSF_ICON_BYTES of pixels, asked with length MSF_ICON_LENGTH */
    MSF_ABOUT_SERVES_BACKGROUND = 12,       /* colorizers: integer, 1 when it can shade the background too */
    MSF_ABOUT_TOOL_TAKES_RIGHT_BUTTON = 13, /* tools: integer, 1 (the default) when it takes the right button */
    MSF_ABOUT_TOOL_EDITS_ON_PRESS = 14,     /* tools: integer, 1 when a press begins an undoable edit; default 0 */
    MSF_ABOUT_TOOL_TYPE = 15,               /* tools: integer, an MSF_TOOL_TYPE */
    MSF_ABOUT_REPLAYABLE = 16,              /* integer 0 or 1: a run is determined by the settings alone */
    MSF_ABOUT_SETTINGS_TEXT = 17,           /* text describing the current settings */
    MSF_ABOUT_FILE_PATTERNS = 19,           /* formats: text such as "*.grd;*" */
    MSF_ABOUT_HAS_VOID_VALUE = 20,          /* formats: integer */
    MSF_ABOUT_PATH_IS_FOLDER = 21,          /* formats: integer */
    MSF_ABOUT_DIRECTION = 22,               /* formats: integer, an MSF_FORMAT_DIRECTION */
    MSF_ABOUT_HAS_ELEV_COORDSYS = 23,       /* readable formats: integer */
    MSF_ABOUT_READ_SETTINGS_SIZE = 24,      /* readable formats: integer, bytes */
    MSF_ABOUT_WRITE_SETTINGS_SIZE = 25,     /* writable formats: integer, bytes */
    MSF_ABOUT_NO_OVERVIEW_CACHE = 26,       /* readable formats: integer */
    MSF_ABOUT_ELEV_UNIT_CATEGORY = 27,      /* writable formats: integer, -1 by default */
    MSF_ABOUT_FORMAT_ID = 28,               /* formats: integer, unique among all heightfield formats */
    MSF_ABOUT_DEFAULT_EXTENSION = 29,       /* formats: text without the point */
    MSF_ABOUT_READ_SETTINGS_VERSION = 30,   /* readable formats: integer */
    MSF_ABOUT_WRITE_SETTINGS_VERSION = 31   /* writable formats: integer */
};

/* The lengths that the host passes with the text codes. */
#define MSF_ABOUT_NAME_LENGTH 63
#define MSF_ABOUT_AUTHOR_LENGTH 255
#define MSF_ABOUT_WEB_PAGE_LENGTH 1023
#define MSF_ABOUT_DOCUMENTATION_LENGTH 1023
#define MSF_ABOUT_COPYRIGHT_LENGTH 255
#define MSF_ABOUT_COMPANY_LENGTH 127
#define MSF_ABOUT_DESCRIPTION_LENGTH 255
#define MSF_ABOUT_SETTINGS_TEXT_LENGTH 1023
#define MSF_ABOUT_FILE_PATTERNS_LENGTH 127
#define MSF_ABOUT_EXTENSION_LENGTH 15

/* The toolbar icon: 16 x 15 pixels, rows from the top, three bytes a pixel (red, green, blue). The pixel (0, 0, 1) is
 * transparent. It is asked with the length 16. */
#define MSF_ICON_WIDTH 16
#define MSF_ICON_HEIGHT 15
#define MSF_ICON_BYTES 720
#define MSF_ICON_LENGTH 16

/* A plug-in tool declares the two flags of codes 13 and 14; it never works on a floating selection. */
enum MSF_TOOL_TYPE { MSF_TOOL_TYPE_PLAIN = 0, MSF_TOOL_TYPE_BRUSH = 1 };
enum MSF_FORMAT_DIRECTION { MSF_FORMAT_READ_ONLY = 0, MSF_FORMAT_WRITE_ONLY = 1, MSF_FORMAT_READ_WRITE = 2 };

/* Answers of the settings dialog (MesaformPlugin_UI). */
enum MSF_DIALOG_RESULT { MSF_DIALOG_CANCELLED = 0, MSF_DIALOG_RUN = 1, MSF_DIALOG_NO_RUN = 2 };

/* ---------------------------------------------------------------------------------------------------------------------
 * Small values that entries pass. */

typedef struct MSF_RECT { /* all four edges included */
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} MSF_RECT;

typedef struct MSF_VEC3 {
    float x;
    float y; /* the elevation, or up */
    float z;
} MSF_VEC3;

typedef struct MSF_COLOR { /* 0 to 1 */
    float red;
    float green;
    float blue;
} MSF_COLOR;

/* A ray: intersect_ray reads the direction behind the origin when it is given no target. */
typedef struct MSF_RAY {
    MSF_VEC3 origin;
    MSF_VEC3 direction;
} MSF_RAY;

/* Handles that only the host makes and reads. */
typedef struct MSF_PICTURE MSF_PICTURE;
typedef struct MSF_INTENSITY_MAP MSF_INTENSITY_MAP;
typedef struct MSF_OBJECT MSF_OBJECT; /* a named object of the program, found by path */

/* Heightfield slots: 1 is the document's heightfield, 2 to 50 a plug-in's scratch heightfields. */
#define MSF_DOCUMENT_SLOT 1
#define MSF_FIRST_SCRATCH_SLOT 2
#define MSF_LAST_SLOT 50

/* Spaces of convert_coordinates. */
enum MSF_COORDINATE_SPACE { MSF_SPACE_GRID = 0, MSF_SPACE_SCENE = 1, MSF_SPACE_CENTRED_GRID = 2 };

/* How copy_region combines the new (source) elevation with the old one. */
enum MSF_MERGE_FUNCTION {
    MSF_MERGE_REPLACE = 0,
    MSF_MERGE_ADD = 1,
    MSF_MERGE_SUBTRACT = 2, /* old - new */
    MSF_MERGE_UNION = 3,
    MSF_MERGE_INTERSECT = 4,
    MSF_MERGE_DIFFERENCE = 5,
    MSF_MERGE_AVERAGE = 6
};
enum MSF_RESAMPLING { MSF_RESAMPLE_NEAREST = 0, MSF_RESAMPLE_AREA_AVERAGE = 1, MSF_RESAMPLE_FILTERED = 2 };

/* The two meanings of open_help's argument. */
enum MSF_HELP_KIND { MSF_HELP_DOCUMENTATION = 0, MSF_HELP_WEB_PAGE = 1 };

/* A length unit: the characters of its abbreviation, the first in the most significant byte, the rest zero ("m" is
 * 'm' << 24). */
#define MSF_UNIT_CODE(a, b, c, d)                                                                                \
    ((int32_t)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | ((uint32_t)(uint8_t)(c) << 8) | \
               (uint32_t)(uint8_t)(d)))

/* get_unit_name writes at most this many bytes, its terminating zero included, and convert_measurement as many when
 * it turns a value into text; the caller's buffer must hold them. convert_measurement reads a text of any length. */
#define MSF_UNIT_NAME_BUFFER_SIZE 64
#define MSF_MEASUREMENT_TEXT_BUFFER_SIZE 256

/* The axes of convert_measurement; units flag 0 means the heightfield's own units (heixels, raw elevations). */
enum MSF_MEASUREMENT_AXIS { MSF_AXIS_WEST_EAST = 0, MSF_AXIS_NORTH_SOUTH = 1, MSF_AXIS_ELEVATION = 2 };
enum MSF_MEASUREMENT_DIRECTION { MSF_VALUE_TO_TEXT = 0, MSF_TEXT_TO_VALUE = 1 };

/* ---------------------------------------------------------------------------------------------------------------------
 * The view record: filled by a plug-in for preview, by the host for get_view_record; also the program's own request to
 * draw a scene. The five handles are the host's; it never trusts what a module leaves in them. */

#define MSF_VIEW_RECORD_SIZE 184

typedef struct MSF_VIEW_RECORD {
    uint32_t size;     /* at least MSF_VIEW_RECORD_SIZE */
    void* view;        /* host-written */
    void* style;       /* host-written while drawing */
    void* heightfield; /* host-written while drawing */
    int32_t slot;      /* the heightfield slot to draw */
    void* device_context;
    void* rendering_context;
    MSF_RECT pane; /* 0, 0, width - 1, height - 1 of the scene pane */
    int32_t unused_44;
    float camera_position[3];
    int32_t unused_60;
    float camera_axis_1[3]; /* the camera's orientation matrix, axis by axis in its order */
    int32_t unused_76;
    float camera_axis_2[3];
    int32_t unused_92;
    float camera_axis_3[3];
    int32_t unused_108;
    int32_t style_values[8]; /* copied from the view's render style */
    int32_t zero_144;
    int32_t more_style_values[3];
    float run_seconds; /* written by the plug-in before preview */
    uint8_t zero_164;
    uint8_t use_view_camera_and_style;
    uint8_t scene_drawing_off;
    uint8_t view_option_off;
    uint8_t second_scene_drawing_off;
    uint8_t style_switches[10];
    uint8_t unused_179;
    uint8_t changes_document; /* written by the plug-in */
    uint8_t draw_into_panes;
} MSF_VIEW_RECORD;

/* What preview hands to the scene's drawing. A zero answer reports failure. */
typedef int32_t (*MSF_PREVIEW_CALLBACK)(MSF_VIEW_RECORD* record, void* pane);

/* ---------------------------------------------------------------------------------------------------------------------
 * draw_map: the map pane's colours of a source rectangle of heixels, scaled onto a destination rectangle of pixels,
 * drawn with the module's painter (a QPainter), or handed pixel by pixel to a callback, or both. */

#define MSF_DRAW_MAP_VERSION 1
#define MSF_DRAW_MAP_PIXEL_SIZE 36

typedef struct MSF_DRAW_MAP_RECORD {
    int32_t unused_0[2];
    int32_t version;      /* MSF_DRAW_MAP_VERSION */
    MSF_RECT source;      /* heixels */
    MSF_RECT destination; /* pixels */
    int32_t unused_44;
    void* painter; /* a QPainter*, or null */
    uint8_t unused_52[17];
    uint8_t enabled; /* must not be 0 */
} MSF_DRAW_MAP_RECORD;

typedef struct MSF_DRAW_MAP_PIXEL {
    uint32_t size; /* MSF_DRAW_MAP_PIXEL_SIZE */
    int32_t unused_4;
    int32_t x; /* destination */
    int32_t y;
    int32_t column; /* source */
    int32_t row;
    float red; /* 0 to 1 */
    float green;
    float blue;
} MSF_DRAW_MAP_PIXEL;
MSF_STATIC_ASSERT(sizeof(MSF_DRAW_MAP_PIXEL) == 36, "the pixel record is 36 bytes");

/* A zero answer stops the drawing, which then answers MSF_FAILED. */
typedef int32_t (*MSF_DRAW_MAP_CALLBACK)(MSF_DRAW_MAP_PIXEL* pixel, void* user_value);

/* ---------------------------------------------------------------------------------------------------------------------
 * tool_panel_control: the controls of the tool settings panel. The context is the tool event being served, whose
 * argument is the panel that the host lent in that settings event. */

enum MSF_TOOL_CONTROL_KIND {
    MSF_CONTROL_LABEL = 0,     /* indexes 0 to 2 */
    MSF_CONTROL_CHECK_BOX = 1, /* index 0 */
    MSF_CONTROL_OTHER = 2,     /* index 0; its text can only be read */
    MSF_CONTROL_EDIT_BOX = 3,  /* indexes 0 to 2 */
    MSF_CONTROL_DROP_DOWN = 4  /* indexes 0 to 2 */
};

enum MSF_TOOL_CONTROL_OPERATION {
    MSF_CONTROL_PLACE_RIGHT_OF = 0, /* A right of B; the value is the gap, or -1, -2, -3 for 10, 5, 2 pixels */
    MSF_CONTROL_SET_WIDTH = 1,
    MSF_CONTROL_SET_VALUE = 2,
    MSF_CONTROL_ADD_ITEM = 3, /* drop-down lists: the text; answers the new item's index as the number */
    MSF_CONTROL_GET_VALUE = 4,
    MSF_CONTROL_ENABLE = 5,
    MSF_CONTROL_DISABLE = 6,
    MSF_CONTROL_HIDE = 7,
    MSF_CONTROL_SHOW = 8,
    MSF_CONTROL_SET_TEXT = 9 /* labels and the check box */
};

#define MSF_CONTROL_TEXT_LENGTH 63

typedef struct MSF_TOOL_CONTROL_REQUEST {
    int32_t operation; /* an MSF_TOOL_CONTROL_OPERATION */
    int32_t a_index;
    int32_t a_kind; /* an MSF_TOOL_CONTROL_KIND */
    int32_t b_index;
    int32_t b_kind;
    union {
        double number;
        char text[MSF_CONTROL_TEXT_LENGTH + 1];
    } value;
} MSF_TOOL_CONTROL_REQUEST;

/* ---------------------------------------------------------------------------------------------------------------------
 * The dab of a plug-in brush tool: the second argument of an MSF_TOOL_BRUSH_DAB event. Pointers address the first
 * cell of the area that the dab touches; strides are in bytes. */

typedef struct MSF_DAB_BLOCK {
    const float* mask;        /* the dab mask's first value */
    float* elevations;        /* the heightfield at the first cell */
    int32_t elevation_stride; /* width x 4 */
    float* lowest;            /* the heightfield's current range */
    float* highest;
    float lower_limit; /* the heightfield's edit limits */
    float upper_limit;
    const uint16_t* selection; /* null when nothing is selected */
    int32_t selection_stride;  /* width x 2 */
    int32_t unused_36[4];
    int32_t selection_bits;     /* 16 */
    const uint8_t* brush_limit; /* null when no brush limit is set */
    int32_t brush_limit_stride;
    int32_t unused_64[5];
    const float* mask_cell; /* the dab mask at the first cell */
    int32_t mask_stride;
    int32_t mask_width;
    int32_t mask_height;
    int32_t unused_100[2];
    int32_t mask_bits;         /* 32 */
    int32_t first_mask_column; /* the part of the mask that falls on the heightfield */
    int32_t first_mask_row;
    int32_t last_mask_column;
    int32_t last_mask_row;
} MSF_DAB_BLOCK;

/* ---------------------------------------------------------------------------------------------------------------------
 * Heightfield formats: the tile and the session record. */

/* Scalar types of samples. */
enum MSF_SAMPLE_TYPE {
    MSF_SAMPLE_INT8 = 2,
    MSF_SAMPLE_UINT8 = 3,
    MSF_SAMPLE_INT16 = 4,
    MSF_SAMPLE_UINT16 = 5,
    MSF_SAMPLE_INT32 = 6,
    MSF_SAMPLE_UINT32 = 7,
    MSF_SAMPLE_FLOAT32 = 8,
    MSF_SAMPLE_FLOAT64 = 9
};

/* Rows from top to bottom, each from left to right. The plug-in sets the rectangle (and, if it wants, the bytes per
 * sample) when it defines the next tile; the host then sizes the buffer, which the plug-in fills or reads. */
typedef struct MSF_TILE {
    int32_t bytes_per_sample;
    int32_t left;
    int32_t top;
    int32_t right; /* inclusive */
    int32_t bottom;
    void* buffer;
    uint32_t buffer_size; /* bytes */
    void (*copy)(void* destination, const void* source, uint32_t count);
    void* (*reallocate)(void* buffer, uint32_t size, const char* tag);
    void (*release)(void* buffer);
} MSF_TILE;

#define MSF_WKT_SIZE 1024
#define MSF_UNIT_LABEL_SIZE 16

/* Shared by the host and a format plug-in for one dataset. */
typedef struct MSF_HF_SESSION {
    uint8_t module_private[80]; /* the host never reads or writes these */
    double void_value;
    const char* path;
    int32_t width;
    int32_t breadth;
    MSF_RECT rect;
    int32_t unused_116;
    double user_range_low;
    double user_range_high;
    double data_range_low; /* 0 and 0 when the source declares no range */
    double data_range_high;
    int32_t sample_type; /* an MSF_SAMPLE_TYPE */
    int32_t unused_156;
    double origin_x; /* the ground origin and heixel spacing */
    double origin_z;
    double spacing_x;
    double spacing_z;
    char wkt[MSF_WKT_SIZE]; /* the coordinate system; empty for raster coordinates */
    char ground_unit[MSF_UNIT_LABEL_SIZE];
    char elevation_unit[MSF_UNIT_LABEL_SIZE];
    double elevation_scale; /* real = raw x scale + base */
    double elevation_base;
    void* session; /* the plug-in's own session object */
} MSF_HF_SESSION;

/* ---------------------------------------------------------------------------------------------------------------------
 * Shaders: the instance record of ShaderStart and ShaderStop, and the sample record of the shader procedures. */

typedef struct MSF_SHADER_INSTANCE {
    void* settings;          /* this attachment's settings block, set by the host */
    uintptr_t instance_data; /* the shader's own, set at start; copied into every sample */
    int32_t slot;            /* 0 background, 1 sky, 2 heightfield, 3 water */
    int32_t unused_12;
    /* Set by the host before start; the shader clears what it does not need. */
    uint8_t wants_light_direction;
    uint8_t wants_light_color; /* colorizers, while shadows are on */
    uint8_t wants_base_color;  /* bumpmappers; colorizers always receive it */
    uint8_t wants_texture_coordinates;
    uint8_t wants_surface_coordinates;
    uint8_t wants_surface_coordinates_too; /* left set, it sets wants_surface_coordinates too */
    uint8_t padding[2];
} MSF_SHADER_INSTANCE;

/* Vectors are in world space with y up. */
typedef struct MSF_SHADER_SAMPLE {
    void* settings;
    int32_t reserved_4;
    uintptr_t instance_data;
    MSF_VEC3 ray_origin;
    MSF_VEC3 ray_direction; /* unit */
    MSF_VEC3 camera_position;
    MSF_VEC3 position;
    MSF_VEC3 normal;          /* unit; a bumpmapper writes its result here */
    MSF_COLOR color;          /* the base colour; a colorizer writes its result here */
    MSF_VEC3 light_direction; /* towards the light */
    MSF_VEC3 light_position;
    MSF_COLOR light_color;
    int32_t object_type; /* the slot of the object hit */
    MSF_COLOR tint;
    float base_color_weight;
    float camera_distance;
    float ray_length;
    float surface_u; /* 0 to 1 across the heightfield */
    float surface_v;
    float texture_u;
    float texture_v;
    float image_x; /* pixels, with fractions */
    float image_y;
    void* host_reserved[3];
    uint8_t normal_replaced; /* a bumpmapper sets it when its normal replaces the surface's */
    uint8_t padding[3];
} MSF_SHADER_SAMPLE;

/* ---------------------------------------------------------------------------------------------------------------------
 * The host service table. The host hands it to MesaformPIDLL_Init; a module keeps the pointer and calls through it only
 * from inside the host's calls into the module. An entry that the present binding did not set may be null or left from
 * an earlier binding. A module may use the table when `size` is at least 4 k + 4 for its level's k (level 13: 312). */

#define MSF_HOST_TABLE_SIZE 320
#define MSF_HOST_TABLE_ENTRIES 78

typedef struct MSF_HOST_TABLE {
    uint32_t size; /* MSF_HOST_TABLE_SIZE */
    uint32_t reserved;

    /* Memory. A tag names a block in the host's memory reports; an empty tag is allowed, a null one is not. */
    void* (*alloc_block)(uint32_t size, const char* tag);
    void* (*alloc_zeroed_block)(uint32_t count, uint32_t element_size, const char* tag);
    MSF_ERRCODE (*free_block)(void* block);
    int32_t (*new_scratch_heightfield)(int32_t width, int32_t breadth); /* the slot, or 0 */
    MSF_ERRCODE (*free_scratch_heightfield)(int32_t slot);
    MSF_ERRCODE (*get_heightfield_size)(int32_t slot, int32_t* width, int32_t* breadth);
    MSF_ERRCODE (*begin_modify)(int32_t slot);
    MSF_ERRCODE (*end_modify)(int32_t slot);
    MSF_ERRCODE (*fill_rect)(int32_t slot, const MSF_RECT* rect, float elevation); /* null: everything */
    MSF_ERRCODE (*get_elevation_range)(int32_t slot, const MSF_RECT* rect, float* low, float* high);
    MSF_ERRCODE (*get_elevation)(int32_t slot, int32_t column, int32_t row, float* elevation);
    MSF_ERRCODE (*set_elevation)(int32_t slot, int32_t column, int32_t row, float elevation);
    MSF_ERRCODE (*get_selection_weight)(int32_t slot, int32_t column, int32_t row, float* weight);
    MSF_ERRCODE (*set_progress)(float fraction); /* null without a progress reporter */
    void* (*create_settings_block)(int32_t ignored, uint32_t size);
    void* (*get_settings_block)(void);
    MSF_ERRCODE(*convert_coordinates)
    (int32_t slot, int32_t from_space, int32_t to_space, const MSF_VEC3* in, MSF_VEC3* out);
    MSF_ERRCODE(*copy_region)
    (int32_t source_slot, const MSF_RECT* source, int32_t destination_slot, const MSF_RECT* destination,
     int32_t merge_function, int32_t resampling);
    MSF_ERRCODE (*preview)(MSF_VIEW_RECORD* record, MSF_PREVIEW_CALLBACK callback, void* pane);
    MSF_ERRCODE (*get_selection_bounds)(int32_t slot, MSF_RECT* bounds);
    MSF_ERRCODE (*get_extent)(int32_t slot, MSF_RECT* extent);
    void* (*realloc_block)(void* block, uint32_t size, const char* tag);
    MSF_ERRCODE (*trace_sample)(MSF_SHADER_SAMPLE* sample); /* shaders only */
    int32_t (*reserved_query)(void);
    MSF_PICTURE* (*load_picture)(const char* path);
    MSF_ERRCODE (*unload_picture)(MSF_PICTURE* picture);
    MSF_ERRCODE (*get_picture_size)(MSF_PICTURE* picture, int32_t* width, int32_t* height);
    MSF_ERRCODE (*get_pixel)(MSF_PICTURE* picture, int32_t x, int32_t y, MSF_COLOR* color);
    MSF_ERRCODE (*get_pixel_f)(MSF_PICTURE* picture, float u, float v, MSF_COLOR* color);
    MSF_ERRCODE (*set_selection_weight)(int32_t slot, int32_t column, int32_t row, float weight);
    MSF_ERRCODE (*get_view_record)(MSF_VIEW_RECORD* record, double* axes); /* axes: 9 doubles, or null */
    MSF_ERRCODE (*begin_selection_change)(int32_t slot);
    MSF_ERRCODE (*end_selection_change)(int32_t slot);
    MSF_ERRCODE (*draw_map)(const MSF_DRAW_MAP_RECORD* record, MSF_DRAW_MAP_CALLBACK callback, void* user_value);
    MSF_ERRCODE (*get_heightfield_info)(int32_t slot, MSF_HF_INFO* info, MSF_HF_LIMITS* limits, float** data);
    MSF_ERRCODE (*tool_panel_control)(MSF_TOOL_EVENT* context, MSF_TOOL_CONTROL_REQUEST* request);
    MSF_ERRCODE (*get_map_dc)(int32_t zero, void** painter); /* a QPainter*, until release_map_dc */
    MSF_ERRCODE (*release_map_dc)(int32_t zero);
    MSF_ERRCODE (*show_status_text)(const char* text); /* null: the default text */
    MSF_ERRCODE (*set_range_low)(int32_t slot, double low);
    MSF_ERRCODE (*set_range_high)(int32_t slot, double high);
    MSF_ERRCODE (*get_normal)(int32_t slot, double x, double y, MSF_VEC3* normal);
    MSF_ERRCODE (*set_normal_mode)(int32_t slot, int32_t mode);
    MSF_ERRCODE (*set_smooth_normals)(int32_t slot, uint8_t on);
    MSF_ERRCODE (*get_interpolated_elevation)(int32_t slot, double x, double y, float* elevation, double* precise);
    MSF_ERRCODE (*refresh_document)(int32_t slot);
    MSF_ERRCODE (*mark_changed)(int32_t slot, const MSF_RECT* rect); /* null: everything */
    MSF_OBJECT* (*find_object)(MSF_OBJECT* from, const char* path);
    MSF_ERRCODE (*get_int_property)(MSF_OBJECT* from, const char* path, int32_t* value);
    MSF_ERRCODE (*get_double_property)(MSF_OBJECT* from, const char* path, double* value);
    MSF_ERRCODE (*transform_point)(int32_t ignored, const MSF_VEC3* point, MSF_VEC3* result);
    MSF_ERRCODE (*has_selection)(int32_t slot, uint8_t* answer);
    MSF_ERRCODE (*open_help)(int32_t which); /* an MSF_HELP_KIND */
    MSF_ERRCODE (*convert_units)(int32_t from_unit, int32_t to_unit, double* value);
    MSF_ERRCODE (*get_unit_name)(int32_t unit, int32_t singular, char* text); /* MSF_UNIT_NAME_BUFFER_SIZE */
    MSF_ERRCODE (*present_render)(void);
    MSF_ERRCODE (*get_elevation_axis)(double x, double y, MSF_VEC3* axis);
    MSF_ERRCODE (*get_vertex_normal)(int32_t column, int32_t row, MSF_VEC3* normal);
    MSF_ERRCODE (*get_surface_normal)(double x, double y, MSF_VEC3* normal);
    MSF_INTENSITY_MAP* (*create_intensity_map)(uint32_t bits);
    MSF_INTENSITY_MAP* (*load_intensity_map)(const char* path);
    MSF_ERRCODE (*save_intensity_map)(MSF_INTENSITY_MAP* map, const char* path);
    MSF_ERRCODE (*resize_intensity_map)(MSF_INTENSITY_MAP* map, int32_t width, int32_t height);
    MSF_ERRCODE (*get_intensity_map_size)(MSF_INTENSITY_MAP* map, int32_t* width, int32_t* height);
    MSF_ERRCODE (*get_intensity)(MSF_INTENSITY_MAP* map, int32_t x, int32_t y, float* value);
    MSF_ERRCODE (*set_intensity)(MSF_INTENSITY_MAP* map, int32_t x, int32_t y, float value);
    MSF_ERRCODE (*fill_intensity_map)(MSF_INTENSITY_MAP* map, float value);
    MSF_ERRCODE (*invert_intensity_map)(MSF_INTENSITY_MAP* map);
    MSF_ERRCODE (*intensity_map_has_data)(MSF_INTENSITY_MAP* map, uint8_t* answer);
    MSF_ERRCODE (*copy_intensity_map)(MSF_INTENSITY_MAP* source, MSF_INTENSITY_MAP* destination);
    MSF_ERRCODE (*outline_intensity_map)(MSF_INTENSITY_MAP* source, MSF_INTENSITY_MAP* destination);
    MSF_ERRCODE (*describe_intensity_map)(MSF_INTENSITY_MAP* map, MSF_RASTER_DESCRIPTION* description);
    MSF_ERRCODE (*delete_intensity_map)(MSF_INTENSITY_MAP* map);
    MSF_ERRCODE (*get_property)(MSF_OBJECT* from, const char* path, void** value);
    /* Without a target, the direction is read behind the origin, which then starts an MSF_RAY. */
    MSF_ERRCODE(*intersect_ray)
    (int32_t slot, const MSF_VEC3* origin, const MSF_VEC3* target, MSF_VEC3* hit, int32_t flag, uint8_t* hit_flag);
    MSF_ERRCODE(*convert_measurement)
    (MSF_OBJECT* coordinate_system, int32_t axis, int32_t real_units, int32_t direction, char* text, double* value);
    MSF_ERRCODE (*set_error_text)(const char* text); /* at most 1023 characters */
    MSF_ERRCODE (*convert_units_by_name)(double value, const char* unit, double* result, const char* to_unit);
} MSF_HOST_TABLE;
MSF_STATIC_ASSERT(sizeof(MSF_HOST_TABLE) == 8 + MSF_HOST_TABLE_ENTRIES * sizeof(void (*)(void)),
                  "the host table holds its two words and 78 entries");

/* The API levels that modules ask for. */
#define MSF_API_LEVEL_SDK 13
#define MSF_API_LEVEL_PLAIN_SHADERS 12
#define MSF_ERROR_TEXT_LENGTH 1023 /* the longest text that set_error_text takes */

/* ---------------------------------------------------------------------------------------------------------------------
 * The exports of a module, by name and type. Every per-plug-in export takes the 1-based plug-in index first and
 * answers MSF_BAD_INDEX for 0 or an index beyond the module's count; MesaformPlugin_ToolEvent reads the index from the
 * event record. */

#define MSF_EXPORT_PIDLL_INIT "MesaformPIDLL_Init"
#define MSF_EXPORT_PIDLL_SHUTDOWN "MesaformPIDLL_Shutdown"
#define MSF_EXPORT_REGISTER "MesaformPlugin_Register"
#define MSF_EXPORT_INIT "MesaformPlugin_Init"
#define MSF_EXPORT_ABOUT "MesaformPlugin_About"
#define MSF_EXPORT_UI "MesaformPlugin_UI"
#define MSF_EXPORT_RUN "MesaformPlugin_Run"
#define MSF_EXPORT_SHUTDOWN "MesaformPlugin_Shutdown"
#define MSF_EXPORT_INIT_SETTINGS "MesaformPlugin_InitSettings"
#define MSF_EXPORT_TOOL_EVENT "MesaformPlugin_ToolEvent"
#define MSF_EXPORT_SHADER_START "MesaformPlugin_ShaderStart"
#define MSF_EXPORT_SHADER_STOP "MesaformPlugin_ShaderStop"
#define MSF_EXPORT_SHADER_PROC_FORMAT "MesaformPlugin_ShaderProc%d" /* with the shader's index */
#define MSF_EXPORT_DESCRIBE_READ_SETTINGS "MesaformPlugin_DescribeReadSettings"
#define MSF_EXPORT_DESCRIBE_WRITE_SETTINGS "MesaformPlugin_DescribeWriteSettings"
#define MSF_EXPORT_INIT_READ_SETTINGS "MesaformPlugin_InitReadSettings"
#define MSF_EXPORT_INIT_WRITE_SETTINGS "MesaformPlugin_InitWriteSettings"
#define MSF_EXPORT_UI_READ "MesaformPlugin_UI_Read"
#define MSF_EXPORT_UI_WRITE "MesaformPlugin_UI_Write"
#define MSF_EXPORT_START_READ_SESSION "MesaformPlugin_StartReadSession"
#define MSF_EXPORT_START_WRITE_SESSION "MesaformPlugin_StartWriteSession"
#define MSF_EXPORT_READ_HEADER "MesaformPlugin_ReadHeader"
#define MSF_EXPORT_WRITE_HEADER "MesaformPlugin_WriteHeader"
#define MSF_EXPORT_DEFINE_NEXT_TILE_READ "MesaformPlugin_DefineNextTileRead"
#define MSF_EXPORT_READ_TILE "MesaformPlugin_ReadTile"
#define MSF_EXPORT_WRITE_NEXT_TILE "MesaformPlugin_WriteNextTile"
#define MSF_EXPORT_STOP_READ_SESSION "MesaformPlugin_StopReadSession"
#define MSF_EXPORT_STOP_WRITE_SESSION "MesaformPlugin_StopWriteSession"
#define MSF_EXPORT_VALIDATE_READ_SETTINGS "MesaformPlugin_ValidateReadSettings"
#define MSF_EXPORT_VALIDATE_WRITE_SETTINGS "MesaformPlugin_ValidateWriteSettings"
#define MSF_EXPORT_BYTESWAP_READ_SETTINGS "MesaformPlugin_ByteswapReadSettings"
#define MSF_EXPORT_BYTESWAP_WRITE_SETTINGS "MesaformPlugin_ByteswapWriteSettings"

/* Module-wide. Init keeps the table and answers MSF_NOT_AVAILABLE when it is too small for the module's level. */
typedef MSF_ERRCODE (*MSF_PIDLL_INIT_FN)(const MSF_HOST_TABLE* table, int32_t* count);
typedef void (*MSF_PIDLL_SHUTDOWN_FN)(void);

/* Per plug-in. */
typedef MSF_ERRCODE (*MSF_REGISTER_FN)(uint32_t index, MSF_REGISTRATION* record);
typedef MSF_ERRCODE (*MSF_INIT_FN)(uint32_t index);
typedef MSF_ERRCODE (*MSF_ABOUT_FN)(uint32_t index, int32_t code, void* destination, uint32_t length);
typedef MSF_ERRCODE (*MSF_UI_FN)(uint32_t index, int32_t* result); /* an MSF_DIALOG_RESULT */
typedef MSF_ERRCODE (*MSF_RUN_FN)(uint32_t index);
typedef void (*MSF_SHUTDOWN_FN)(uint32_t index);
typedef MSF_ERRCODE (*MSF_INIT_SETTINGS_FN)(uint32_t index, void* settings);
typedef MSF_ERRCODE (*MSF_TOOL_EVENT_FN)(MSF_TOOL_EVENT* event);
typedef MSF_ERRCODE (*MSF_SHADER_START_FN)(uint32_t index, MSF_SHADER_INSTANCE* instance);
typedef MSF_ERRCODE (*MSF_SHADER_STOP_FN)(uint32_t index, MSF_SHADER_INSTANCE* instance);
typedef MSF_ERRCODE (*MSF_SHADER_PROC_FN)(MSF_SHADER_SAMPLE* sample);

/* Heightfield formats. The read and write blocks are the host's, of the sizes that the About codes gave. */
typedef MSF_ERRCODE (*MSF_DESCRIBE_SETTINGS_FN)(uint32_t index, void* block, char* text, uint32_t length);
typedef MSF_ERRCODE (*MSF_INIT_FORMAT_SETTINGS_FN)(uint32_t index, MSF_HF_SESSION* session, void* block);
typedef MSF_ERRCODE (*MSF_FORMAT_UI_FN)(uint32_t index, MSF_HF_SESSION* session, void* block, int32_t* result);
typedef MSF_ERRCODE (*MSF_START_SESSION_FN)(uint32_t index, const char* path, void** session_word);
typedef MSF_ERRCODE (*MSF_HEADER_FN)(uint32_t index, MSF_HF_SESSION* session, void* block);
typedef MSF_ERRCODE (*MSF_TILE_FN)(uint32_t index, MSF_HF_SESSION* session, MSF_TILE* tile, void* block);
typedef MSF_ERRCODE (*MSF_STOP_SESSION_FN)(uint32_t index, MSF_HF_SESSION* session);
typedef MSF_ERRCODE (*MSF_VALIDATE_SETTINGS_FN)(uint32_t index, void* first, void* second);
typedef MSF_ERRCODE (*MSF_BYTESWAP_SETTINGS_FN)(uint32_t index, uint32_t value, void* block);

#ifdef __cplusplus
}
#endif

#endif
