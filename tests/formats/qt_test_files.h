// Small image files for the format tests, written where the test runs with Qt's
// own writers (and by hand where Qt has no writer).
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace tavik::testing {

// Writes `image` to `path` as `format` ("png", "jpeg", ...); quality -1 is the default.
bool WriteQtImage(const std::string& path, const QImage& image, const char* format,
                  int quality = -1);

// The bytes of `image` encoded as `format`.
QByteArray EncodeQtImage(const QImage& image, const char* format);

// An icon file whose entries are the given PNG-coded images, in order.
std::vector<std::uint8_t> EncodeIcoOfPngs(const std::vector<QImage>& images);

// `jpeg` (a JPEG file's bytes) with an EXIF block holding only the Orientation
// tag set to `orientation` (1..8), placed right after the start of image.
QByteArray WithExifOrientation(const QByteArray& jpeg, std::uint16_t orientation);

// Image dots per metre for a resolution in dots per inch.
int DotsPerMetre(double dpi);

}  // namespace tavik::testing
