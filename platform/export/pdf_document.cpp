#include "platform/export/pdf_document.h"

#include <hpdf.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>

#include "platform/export/pdf_geometry.h"

namespace tavik {
namespace {

// libharu counts a stream's bytes, and the offsets of the file, in 32 bits.
constexpr std::uint64_t kMostBytes = std::numeric_limits<HPDF_UINT32>::max();
constexpr std::size_t kWriteBuffer = std::size_t{256} << 10;

std::string Matrix(const std::array<double, 6>& m) {
  std::string out;
  for (const double v : m) out += PdfNumber(v) + " ";
  return out + "cm";
}

// Colour components of a device colour space; 0 for any other space.
int DeviceComponents(const std::string& space) {
  if (space == "/DeviceGray") return 1;
  if (space == "/DeviceRGB") return 3;
  if (space == "/DeviceCMYK") return 4;
  return 0;
}

// Colour components of the data an ICC profile describes, from its header;
// 0 when the bytes are no profile of grey, RGB or CMYK data.
int IccComponents(const std::vector<std::uint8_t>& profile) {
  if (profile.size() < 128 || std::memcmp(profile.data() + 36, "acsp", 4) != 0) return 0;
  const auto* space = profile.data() + 16;
  if (std::memcmp(space, "GRAY", 4) == 0) return 1;
  if (std::memcmp(space, "RGB ", 4) == 0) return 3;
  if (std::memcmp(space, "CMYK", 4) == 0) return 4;
  return 0;
}

}  // namespace

struct PdfDocument::State {
  // An image stream: the planned image and its dictionary's entries, written
  // as they are planned.
  struct Image {
    State* state = nullptr;
    const PdfImage* image = nullptr;
    std::string entries;
  };

  HPDF_Doc doc = nullptr;
  HPDF_STATUS error = HPDF_OK;  // the first error libharu reported
  HPDF_STATUS detail = 0;
  // A failure found here, when there was one; callbacks from libharu keep
  // what they throw, which must not pass through it.
  const char* why = nullptr;
  std::exception_ptr thrown;
  std::deque<Image> images;
  // Each page's XObject resources, "/Im0 7 0 R ...": written as they are, as
  // a dictionary of libharu's holds at most 4095 entries and a tiled page may
  // have more images.
  std::deque<std::string> resources;
  // The stream data made last, and how far it was read.
  const PdfImage* made = nullptr;
  PdfStreamBytes bytes;
  std::size_t read = 0;
  // The file, and what was written but not yet sent to it.
  int fd = -1;
  std::vector<std::uint8_t> pending;
  std::uint64_t written = 0;

  bool failed() const { return error != HPDF_OK || why != nullptr || thrown; }

  std::string Failure() const {
    if (thrown) std::rethrow_exception(thrown);
    if (why != nullptr) return why;
    if (error == HPDF_FILE_IO_ERROR && detail != 0) return std::strerror(static_cast<int>(detail));
    if (error == HPDF_FAILD_TO_ALLOC_MEM) return std::strerror(ENOMEM);
    char text[64];
    std::snprintf(text, sizeof text, "libharu error 0x%04X", static_cast<unsigned>(error));
    return text;
  }

  static void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    auto& state = *static_cast<State*>(data);
    if (state.error != HPDF_OK) return;
    state.error = error;
    state.detail = detail;
  }

  // The size of an image's stream, its data made here: libharu asks it first.
  static HPDF_UINT32 Size(HPDF_Stream stream) {
    const Image& entry = *static_cast<const Image*>(stream->attr);
    State& state = *entry.state;
    if (state.made != entry.image) {
      state.made = nullptr;
      state.bytes.clear();
      try {
        state.bytes.reserve(entry.image->sizeHint);
        entry.image->data(state.bytes);
        state.made = entry.image;
      } catch (...) {
        state.thrown = std::current_exception();
        state.bytes.clear();
      }
    }
    state.read = 0;
    if (state.bytes.size() > kMostBytes) {
      state.why = "an image's data is over 4 GB";
      return 0;
    }
    return static_cast<HPDF_UINT32>(state.bytes.size());
  }

  static HPDF_STATUS Seek(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode) {
    State& state = *static_cast<const Image*>(stream->attr)->state;
    if (pos != 0 || mode != HPDF_SEEK_SET) return HPDF_INVALID_OPERATION;
    state.read = 0;
    return HPDF_OK;
  }

  static HPDF_STATUS Read(HPDF_Stream stream, HPDF_BYTE* ptr, HPDF_UINT* size) {
    State& state = *static_cast<const Image*>(stream->attr)->state;
    const std::size_t n = std::min<std::size_t>(*size, state.bytes.size() - state.read);
    std::memcpy(ptr, state.bytes.data() + state.read, n);
    state.read += n;
    *size = static_cast<HPDF_UINT>(n);
    return state.read == state.bytes.size() ? HPDF_STREAM_EOF : HPDF_OK;
  }

  // The entries of a dictionary whose `attr` is their text.
  static HPDF_STATUS WriteEntries(HPDF_Dict dict, HPDF_Stream stream) {
    return HPDF_Stream_WriteStr(stream, static_cast<const std::string*>(dict->attr)->c_str());
  }

  static std::string Reference(HPDF_Dict dict) {
    return std::to_string(dict->header.obj_id & 0x00FFFFFF) + " " +
           std::to_string(dict->header.gen_no) + " R";
  }

  // The document's bytes on their way to the file.
  static HPDF_STATUS Put(HPDF_Stream stream, const HPDF_BYTE* ptr, HPDF_UINT size) {
    State& state = *static_cast<State*>(stream->attr);
    state.written += size;
    if (state.written > kMostBytes) {
      state.why = "the PDF would be over 4 GB";
      return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
    }
    try {
      state.pending.insert(state.pending.end(), ptr, ptr + size);
    } catch (...) {
      state.thrown = std::current_exception();
      return HPDF_SetError(stream->error, HPDF_FAILD_TO_ALLOC_MEM, 0);
    }
    if (state.pending.size() >= kWriteBuffer && !state.Flush()) {
      return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, static_cast<HPDF_STATUS>(errno));
    }
    return HPDF_OK;
  }

  bool Flush() {
    for (std::size_t done = 0; done < pending.size();) {
      const ssize_t put = ::write(fd, pending.data() + done, pending.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        if (put == 0) errno = EIO;
        return false;
      }
      done += static_cast<std::size_t>(put);
    }
    pending.clear();
    return true;
  }

  // An image stream, its data made when it is written; nullptr when it could
  // not be made.
  HPDF_Dict NewImage(const PdfImage& image, const std::string& colourSpace) {
    HPDF_Dict dict = HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (dict == nullptr) return nullptr;
    std::string entries = "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                          " /Height " + std::to_string(image.height) + " /ColorSpace " +
                          colourSpace + " " + image.entries + " /Filter " + image.filter;
    if (!image.parameters.empty()) entries += " /DecodeParms " + image.parameters;
    images.push_back({this, &image, entries + "\n"});
    HPDF_Stream_Free(dict->stream);
    dict->stream = HPDF_CallbackReader_New(doc->mmgr, Read, Seek, nullptr, Size, &images.back());
    dict->attr = &images.back().entries;
    dict->write_fn = WriteEntries;
    return dict->stream != nullptr ? dict : nullptr;
  }

  // A page's XObject resources, their text to come: false when they could not
  // be added.
  bool AddResources(HPDF_Page page, std::string** text) {
    HPDF_Dict all = HPDF_Dict_New(doc->mmgr);
    auto* own = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(page, "Resources", HPDF_OCLASS_DICT));
    if (all == nullptr || own == nullptr || HPDF_Dict_Add(own, "XObject", all) != HPDF_OK) {
      return false;
    }
    resources.emplace_back();
    all->attr = &resources.back();
    all->write_fn = WriteEntries;
    *text = &resources.back();
    return true;
  }

  // An ICC profile's stream, as the colour space "[/ICCBased n 0 R]" names it;
  // empty when it could not be made.
  std::string NewIcc(const std::vector<std::uint8_t>& profile, int components,
                     const std::string& alternate) {
    HPDF_Dict dict = HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (dict == nullptr || HPDF_Dict_AddNumber(dict, "N", components) != HPDF_OK ||
        HPDF_Dict_AddName(dict, "Alternate", alternate.c_str() + 1) != HPDF_OK ||
        HPDF_Stream_Write(dict->stream, profile.data(), static_cast<HPDF_UINT>(profile.size())) !=
            HPDF_OK) {
      return {};
    }
    dict->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    return "[/ICCBased " + Reference(dict) + "]";
  }
};

PdfDocument::PdfDocument() : state_(std::make_unique<State>()) {
  state_->doc = HPDF_New(State::OnError, state_.get());
  if (state_->doc == nullptr) {
    state_->why = "out of memory";
    return;
  }
  // The page's content is a few lines; compressed as most writers do.
  HPDF_SetCompressionMode(state_->doc, HPDF_COMP_TEXT);
  // Pages in a tree, as an array of libharu's holds at most 32767 entries.
  HPDF_SetPagesConfiguration(state_->doc, 1024);
}

PdfDocument::~PdfDocument() {
  if (state_->doc != nullptr) HPDF_Free(state_->doc);
}

void PdfDocument::AddPage(const PdfPagePlan& plan, int turns) {
  State& s = *state_;
  if (s.failed()) return;
  HPDF_Page page = HPDF_AddPage(s.doc);
  std::string* xobjects = nullptr;
  if (page == nullptr || !s.AddResources(page, &xobjects)) {
    if (!s.failed()) s.why = "cannot add a page";
    return;
  }
  // Set in the box itself: the page's size has no bounds here.
  const PdfGeometry& g = plan.geometry;
  HPDF_Page_SetBoxValue(page, "MediaBox", 2, static_cast<HPDF_REAL>(g.width));
  HPDF_Page_SetBoxValue(page, "MediaBox", 3, static_cast<HPDF_REAL>(g.height));
  HPDF_Page_SetRotate(page, static_cast<HPDF_UINT16>((turns & 3) * 90));
  // The stored pixels mapped onto the page, clipped to the page's pixels
  // (edge tiles reach past them), each image drawn at its place.
  std::string content = "q " + Matrix(g.matrix) + " 0 0 " + PdfNumber(plan.width) + " " +
                        PdfNumber(plan.height) + " re W n\n";
  const int profiled = IccComponents(plan.iccProfile);
  std::string profileSpace;
  for (std::size_t i = 0; i < plan.images.size(); ++i) {
    const PdfImage& image = plan.images[i];
    std::string space = image.colourSpace;
    if (profiled != 0 && DeviceComponents(space) == profiled) {
      if (profileSpace.empty()) profileSpace = s.NewIcc(plan.iccProfile, profiled, space);
      if (!profileSpace.empty()) space = profileSpace;
    }
    HPDF_Dict xobject = s.NewImage(image, space);
    if (xobject == nullptr) {
      if (!s.failed()) s.why = "cannot add an image";
      return;
    }
    const std::string name = "/Im" + std::to_string(i);
    *xobjects += name + " " + State::Reference(xobject) + "\n";
    const double w = image.width;
    const double h = image.height;
    const double x = image.x;
    const double y = image.y;
    content += "q " + Matrix({w, 0, 0, -h, x, y + h}) + " " + name + " Do Q\n";
  }
  content += "Q\n";
  auto* attr = static_cast<HPDF_PageAttr>(page->attr);
  HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(content.data()),
                    static_cast<HPDF_UINT>(content.size()));
}

bool PdfDocument::Write(int fd, std::string* why) {
  State& s = *state_;
  if (!s.failed()) {
    // Saved "to a stream": to this writer, set as the document's stream.
    s.fd = fd;
    s.doc->stream = HPDF_CallbackWriter_New(s.doc->mmgr, State::Put, &s);
    if (s.doc->stream == nullptr) {
      if (!s.failed()) s.why = "out of memory";
    } else if (HPDF_SaveToStream(s.doc) == HPDF_OK && !s.failed() && !s.Flush()) {
      s.error = HPDF_FILE_IO_ERROR;
      s.detail = static_cast<HPDF_STATUS>(errno);
    }
  }
  if (s.doc != nullptr && s.error == HPDF_OK && HPDF_GetError(s.doc) != HPDF_OK) {
    s.error = HPDF_GetError(s.doc);
    s.detail = HPDF_GetErrorDetail(s.doc);
  }
  if (!s.failed()) return true;
  *why = s.Failure();
  return false;
}

}  // namespace tavik
