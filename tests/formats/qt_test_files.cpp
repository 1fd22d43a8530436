/*
 * Produces image bytes and files for the format tests. Qt's image writer encodes an image either
 * to a file or into a memory buffer. Icon files and the EXIF block are assembled by hand: the icon
 * directory uses the little-endian helpers below, and the EXIF orientation is spliced into an
 * already encoded JPEG.
 */
#include "tests/formats/qt_test_files.h"

#include <QBuffer>
#include <QImageWriter>
#include <QString>
#include <cmath>

namespace tavik::testing {
namespace {

// Appends the low 16 bits little-endian and drops any higher bits, so 0x1234 gives 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first, so 0x00010002 gives 02 00 01 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

bool WriteQtImage(const std::string& path, const QImage& image, const char* format, int quality) {
  QImageWriter writer(QString::fromStdString(path), format);
  // A negative quality leaves the writer's own default.
  if (quality >= 0) writer.setQuality(quality);
  return writer.write(image);
}

QByteArray WithExifOrientation(const QByteArray& jpeg, std::uint16_t orientation) {
  // APP1 "Exif": a big-endian TIFF header and one IFD of one SHORT entry.
  const char tiff[] = {'M',  'M',
                       0,    42,
                       0,    0,
                       0,    8,  // header, IFD at 8
                       0,    1,  // one entry
                       0x01, 0x12,
                       0,    3,
                       0,    0,
                       0,    1,  // Orientation, SHORT, 1
                       0,    static_cast<char>(orientation),
                       0,    0,  // its value
                       0,    0,
                       0,    0};  // no next IFD
  QByteArray app1("\xFF\xE1", 2);
  // The segment length counts its two length bytes, the six "Exif\0\0" bytes and the 26-byte TIFF
  // block, but not the FF E1 marker: 2 + 6 + 26 = 34, written as 00 22.
  const int length = 2 + 6 + static_cast<int>(sizeof tiff);
  app1.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
  // The explicit count of 6 keeps the two NUL bytes, which a plain C-string append would stop at.
  app1.append("Exif\0\0", 6).append(tiff, sizeof tiff);
  QByteArray out = jpeg;
  // Position 2 assumes the input starts with the two-byte start-of-image marker.
  out.insert(2, app1);  // after FF D8
  return out;
}

QByteArray EncodeQtImage(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes;
}

std::vector<std::uint8_t> EncodeIcoOfPngs(const std::vector<QImage>& images) {
  std::vector<QByteArray> blobs;
  for (const QImage& image : images) blobs.push_back(EncodeQtImage(image, "png"));
  std::vector<std::uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // icon
  Put16(out, static_cast<std::uint32_t>(images.size()));
  // Image data begins after the 6-byte header and one 16-byte entry per image, e.g. 38 for two
  // images.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Width and height 0 mean 256.
    out.push_back(static_cast<std::uint8_t>(images[i].width() & 0xFF));
    // Masking to a byte turns 256 into 0.
    out.push_back(static_cast<std::uint8_t>(images[i].height() & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);  // reserved
    Put16(out, 1);     // colour planes
    Put16(out, 32);    // bits per pixel
    Put32(out, static_cast<std::uint32_t>(blobs[i].size()));
    Put32(out, offset);
    // Offsets advance in the same order the blobs are appended below, so each entry points at its
    // own PNG.
    offset += static_cast<std::uint32_t>(blobs[i].size());
  }
  for (const QByteArray& blob : blobs) out.insert(out.end(), blob.begin(), blob.end());
  return out;
}

int DotsPerMetre(double dpi) {
  // There are 0.0254 metres per inch: 96 dpi gives 3779.5, rounded to 3780.
  return static_cast<int>(std::lround(dpi / 0.0254));
}

}  // namespace tavik::testing
