// The same scroll and fit draws as draw_bench.cpp for an Rgb32 page, done by
// pixman, to decide whether the scaler should hand such draws to it:
//   PixmanScroll107/rgb32-4000x3000   bilinear at 107% into an 800x600 client
//   PixmanFit/rgb32-4000x3000         box-filtered (area average) fit to the client
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The fit scale of 0.2 maps the page exactly onto the client: 4000 * 0.2 = 800 and 3000 * 0.2 =
// 600.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr int kPageWidth = 4000;
constexpr int kPageHeight = 3000;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  return h ^ (h >> 13);
}

struct ImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

// The page as draw_bench.cpp makes its Rgb32 pages.
std::vector<std::uint32_t>& PagePixels() {
  static std::vector<std::uint32_t> pixels = [] {
    std::vector<std::uint32_t> p(std::size_t{kPageWidth} * kPageHeight);
    for (std::uint32_t y = 0; y < kPageHeight; ++y) {
      for (std::uint32_t x = 0; x < kPageWidth; ++x) {
        // Only the low 4 bits of the hash are kept, so each channel gets a noise of 0 to 15 on top
        // of its ramp.
        const std::uint32_t n = Hash(x, y) & 15;
        // Opaque pixel with red from x/8 and green from y/8, both plus noise, and blue a diagonal
        // ramp: x=16, y=32, n=3 gives red 5, green 7, blue 1+2=3.
        p[std::size_t{y} * kPageWidth + x] = 0xFF000000u | (((x / 8 + n) & 0xFF) << 16) |
                                             (((y / 8 + n) & 0xFF) << 8) |
                                             ((x / 16 + y / 16) & 0xFF);
      }
    }
    return p;
  }();
  // Built once on first use and shared by both benchmarks; the build runs before the timed loop.
  return pixels;
}

// Draws the page scaled by `scale` with its top-left corner at (left, top).
void Draw(pixman_image_t* page, pixman_image_t* target, double scale, int left, int top) {
  pixman_transform_t transform;
  // A pixman transform maps target to source, so the scale is inverted: at 1.07 each target step
  // advances 1/1.07 page pixels.
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(1.0 / scale),
                              pixman_double_to_fixed(1.0 / scale));
  pixman_image_set_transform(page, &transform);
  // Source origin (-left, -top) puts the page's corner at (left, top); only the client's 800x600
  // is composited, and SRC overwrites it.
  pixman_image_composite32(PIXMAN_OP_SRC, page, nullptr, target, -left, -top, 0, 0, 0, 0,
                           kClientWidth, kClientHeight);
}

Image PageImage() {
  // The image reads the shared pixels in place, with a stride of 4 bytes per pixel.
  return Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, kPageWidth, kPageHeight,
                                        PagePixels().data(), kPageWidth * 4));
}

void PixmanScroll107(benchmark::State& state) {
  std::vector<std::uint32_t> client(std::size_t{kClientWidth} * kClientHeight);
  Image target(pixman_image_create_bits(PIXMAN_x8r8g8b8, kClientWidth, kClientHeight, client.data(),
                                        kClientWidth * 4));
  Image page = PageImage();
  pixman_image_set_filter(page.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // w = 4280 and h = 3210, so the centred corner is at (-1740, -1305), moved 16 pixels down or up
  // on alternate draws.
  const int w = static_cast<int>(kPageWidth * 1.07), h = static_cast<int>(kPageHeight * 1.07);
  int step = 16;
  for (auto _ : state) {
    Draw(page.get(), target.get(), 1.07, -(w - kClientWidth) / 2, -(h - kClientHeight) / 2 + step);
    // Alternating the sign makes consecutive draws 32 pixels apart, as arrow scrolls back and
    // forth would.
    step = -step;
    benchmark::DoNotOptimize(client.data());
  }
}

void PixmanFit(benchmark::State& state) {
  std::vector<std::uint32_t> client(std::size_t{kClientWidth} * kClientHeight);
  Image target(pixman_image_create_bits(PIXMAN_x8r8g8b8, kClientWidth, kClientHeight, client.data(),
                                        kClientWidth * 4));
  Image page = PageImage();
  const double scale = 0.2;  // 4000x3000 into 800x600
  int count = 0;
  // Factors of 1/0.2 = 5 with impulse reconstruction and box sampling average each 5x5 block of
  // page pixels; count receives the number of parameters.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(1.0 / scale), pixman_double_to_fixed(1.0 / scale),
      PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
  pixman_image_set_filter(page.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  // The filter keeps its own copy of the parameters, so they are freed right away.
  std::free(params);
  for (auto _ : state) {
    Draw(page.get(), target.get(), scale, 0, 0);
    benchmark::DoNotOptimize(client.data());
  }
}

BENCHMARK(PixmanScroll107)->Name("PixmanScroll107/rgb32-4000x3000")->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanFit)->Name("PixmanFit/rgb32-4000x3000")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
