#pragma once
// Core::ColorUtil: CMYK percentages to RGB channel values, as level 10 mixes its
// colours. The arithmetic is fixed to the last bit (see CMYKtoRGB) because the
// level's answers are compared with exact channel values.
namespace Core {

struct RGB {
    int R = 0;
    int G = 0;
    int B = 0;
    bool operator==(const RGB&) const = default;
};

class ColorUtil {
public:
    // channel = 255 - round(2.55 * (ink + K)), round(x) = floor(x + 0.5) in double;
    // negative channels become 0, there is no upper clamp (negative inks give > 255).
    static RGB CMYKtoRGB(double c, double m, double y, double k);
};

}  // namespace Core
