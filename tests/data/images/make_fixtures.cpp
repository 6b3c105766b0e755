// Writes the small pictures the decoder tests read. Run once from this folder:
//   c++ -std=c++20 make_fixtures.cpp -o /tmp/make_fixtures && /tmp/make_fixtures
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main() {
    // 3 x 2, straight alpha: red, green, blue / half-transparent white, transparent, opaque teal-ish.
    const unsigned char rgba[] = {
        255, 0, 0, 255,    0, 255, 0, 255,   0, 0, 255, 255,
        255, 255, 255, 128, 10, 20, 30, 0,   40, 80, 120, 255,
    };
    stbi_write_png("rgba_3x2.png", 3, 2, 4, rgba, 3 * 4);

    // 16 x 8 JPEG: left half one colour, right half another, on 8 x 8 block edges.
    std::vector<unsigned char> rgb(16 * 8 * 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = &rgb[(y * 16 + x) * 3];
            if (x < 8) { p[0] = 200; p[1] = 100; p[2] = 50; }
            else { p[0] = 30; p[1] = 60; p[2] = 220; }
        }
    stbi_write_jpg("blocks_16x8.jpg", 16, 8, 3, rgb.data(), 100);

    // A 32 x 32 noisy PNG cut in the middle of its pixel data.
    std::vector<unsigned char> noise(32 * 32 * 4);
    unsigned v = 12345;
    for (auto& b : noise) { v = v * 1103515245u + 12345u; b = static_cast<unsigned char>(v >> 16); }
    stbi_write_png("noise_32x32.png", 32, 32, 4, noise.data(), 32 * 4);
    std::ifstream in("noise_32x32.png", std::ios::binary);
    std::vector<char> whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream("truncated.png", std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size() / 2));
    std::remove("noise_32x32.png");

    // One pixel wider than the default cap of 4096.
    std::vector<unsigned char> wide(4097 * 1 * 3, 90);
    stbi_write_png("wide_4097x1.png", 4097, 1, 3, wide.data(), 4097 * 3);

    std::ofstream("not_a_picture.png") << "This is a catalogue note, not a picture.\n";
    return 0;
}
