// Where each pixel of an image turned by one angle comes from, worked out once and drawn from
// for every frame that shows the image at that angle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster.h"

namespace platform {

// A turned copy's pixels depend only on where they lie from the image's centre, so one map
// serves every place the image is drawn at: it lists, row by row, the runs of destination
// pixels whose source lies in the image, and each one's source pixel. Drawing from it gives the
// pixels and the box of BlitRotatedKeyed exactly, without its arithmetic per pixel.
class TurnMap {
  public:
    // The map of an image of that size and row stride turned clockwise by angle degrees; none
    // for an image too large to index in 16 bits, which is then drawn turning as before.
    static std::optional<TurnMap> Make(int width, int height, int stride, int angle);

    // Draws src, the image the map was made for, with its top-left corner where the unturned
    // image's would be at (x, y); pure black source pixels are left out; clipped. Reports the
    // box round the pixels it drew, as BlitRotatedKeyed does.
    PixelRect Draw(PixelView dst, ConstPixelView src, int x, int y) const;

  private:
    // A run of destination pixels in one row, from (x + left, y + top) rightwards.
    struct Run {
        int top = 0;
        int left = 0;
        int length = 0;
        int first_source = 0;  // where the run's source indices start in sources_
    };
    std::vector<Run> runs_;
    std::vector<std::uint16_t> sources_;  // row * stride + column in the source image
};

}  // namespace platform
