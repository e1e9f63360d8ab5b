/* Lumora: read access to SID multiresolution images through seven plain C functions.
 *
 * A handle is one open image with its navigator (current level and window). All calls come from one
 * thread; no function lets an error out other than through its result. */
#ifndef LUMORA_H
#define LUMORA_H

#include <stdint.h>

#ifdef __cplusplus
#define LUMORA_NOEXCEPT noexcept
extern "C" {
#else
#define LUMORA_NOEXCEPT
#endif

#define LUMORA_API __attribute__((visibility("default")))

/* The room Lumora_GetTagValue writes into, terminating zero included. */
#define LUMORA_TAG_TEXT_SIZE 32768

typedef struct LumoraNavigator LumoraNavigator;

/* Opens the image at path (UTF-8); NULL when it cannot be opened, with nothing shown. */
LUMORA_API LumoraNavigator* Lumora_OpenFile(const char* path) LUMORA_NOEXCEPT;

/* The number of resolution levels; level 0 is the full resolution. */
LUMORA_API int32_t Lumora_GetNumLevels(LumoraNavigator* handle) LUMORA_NOEXCEPT;

/* The image's colour-space code when it is 0, 2 or 3 (grey), else -1. */
LUMORA_API int32_t Lumora_GetColorSpace(LumoraNavigator* handle) LUMORA_NOEXCEPT;

/* Writes the size of the level in pixels (0 x 0 for a level the image does not have); returns 1. */
LUMORA_API int32_t Lumora_GetDimensionsAtLevel(LumoraNavigator* handle, int32_t* width, int32_t* height,
                                               int32_t level) LUMORA_NOEXCEPT;

/* Writes the tag's values as text: each value followed by a tab ("%d" integers, "%s" texts, "%f"
 * reals with a '.' whatever the locale), each row followed by a line feed. At most
 * LUMORA_TAG_TEXT_SIZE bytes are written, the zero included: rows that do not fit whole are left
 * out, and *rows counts the rows written, *cols the values per row. Returns 1 when the image has the
 * tag, else 0 with an empty text and both counts 0. */
LUMORA_API int32_t Lumora_GetTagValue(LumoraNavigator* handle, const char* tag, char* text, int32_t* cols,
                                      int32_t* rows) LUMORA_NOEXCEPT;

/* Decodes the window of width x height pixels whose upper-left pixel is (x, y) at the level into
 * buffer: rows top first, each width x bands bytes without padding; one band for a grey image, else
 * three in the order blue, green, red. Parts of the window outside the image get the image's
 * background pixel. Returns 1, or 0 after a decoding error (one log line on standard error; the
 * buffer's content is then undefined). */
LUMORA_API int32_t Lumora_GetData(LumoraNavigator* handle, int32_t x, int32_t y, int32_t width,
                                  int32_t height, int32_t level, uint8_t* buffer) LUMORA_NOEXCEPT;

/* Closes the image and frees the handle; NULL is ignored. */
LUMORA_API void Lumora_DestroyHandle(LumoraNavigator* handle) LUMORA_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
