/* png2jpg IN.png OUT.jpg: the catalogue icons are JPEG pictures without
 * transparency, so the picture is laid over opaque white and written at
 * quality 92. Build: cc -O2 -o png2jpg png2jpg.c -lm */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: png2jpg IN.png OUT.jpg\n");
        return 2;
    }
    int w, h, n;
    unsigned char* rgba = stbi_load(argv[1], &w, &h, &n, 4);
    if (!rgba) {
        fprintf(stderr, "%s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    for (int i = 0; i < w * h; ++i) {
        unsigned char* p = rgba + i * 4;
        for (int c = 0; c < 3; ++c) p[c] = (unsigned char)((p[c] * p[3] + 255 * (255 - p[3]) + 127) / 255);
        p[3] = 255;
    }
    int ok = stbi_write_jpg(argv[2], w, h, 4, rgba, 92);
    stbi_image_free(rgba);
    if (!ok) {
        fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
