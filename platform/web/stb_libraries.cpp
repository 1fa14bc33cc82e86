// The code of the picture and font readers and of the PNG writer the renderer uses. The
// desktop links Debian's libstb, which holds it; the browser build compiles it here.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
