#include "platform/export/pdf_document.h"

#include <hpdf.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <span>

#include "platform/export/hpdf_library.h"
#include "platform/export/pdf_geometry.h"

namespace tavik {
namespace {

// libharu counts a stream's bytes, and the offsets of the file, in 32 bits.
constexpr std::uint64_t kMostBytes = std::numeric_limits<HPDF_UINT32>::max();
constexpr std::size_t kWriteBuffer = std::size_t{64} << 10;
// Stream data of more bytes than this goes to the file as it is.
constexpr std::size_t kDirectBytes = std::size_t{16} << 10;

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
  // A stream whose data is made as it is written: an image's, by its data
  // function, or text held here (a page's content). `entries` are an image's
  // dictionary entries, written as they are planned.
  struct Stream {
    State* state = nullptr;
    const PdfImage* image = nullptr;  // null for text
    std::string entries;
    std::string text;
  };

  HPDF_Doc doc = nullptr;
  HPDF_STATUS error = HPDF_OK;  // the first error libharu reported
  HPDF_STATUS detail = 0;
  // A failure found here, when there was one; callbacks from libharu keep
  // what they throw, which must not pass through it.
  const char* why = nullptr;
  std::exception_ptr thrown;
  std::deque<Stream> streams;
  // Each page's XObject resources, "/Im0 7 0 R ...": written as they are, as
  // a dictionary of libharu's holds at most 4095 entries and a tiled page may
  // have more images.
  std::deque<std::string> resources;
  // The stream whose data was made last, its data, and how far it was read.
  const Stream* made = nullptr;
  PdfStreamBytes bytes;
  std::span<const std::uint8_t> current;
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

  // Whether a stream's data goes from the file that holds it to the file
  // written, with no copy in memory: large data stored as it is passed.
  static bool CopiesFile(const Stream& entry) {
    return entry.image != nullptr && entry.image->stored.fd >= 0 &&
           entry.image->stored.size > kDirectBytes;
  }

  // The size of a stream, its data made here: libharu asks it first.
  static HPDF_UINT32 Size(HPDF_Stream stream) {
    const Stream& entry = *static_cast<const Stream*>(stream->attr);
    State& state = *entry.state;
    if (CopiesFile(entry)) {
      state.made = nullptr;
      state.current = {};
      state.read = 0;
      if (entry.image->stored.size > kMostBytes) {
        state.why = "an image's data is over 4 GB";
        return 0;
      }
      return static_cast<HPDF_UINT32>(entry.image->stored.size);
    }
    if (state.made != &entry) {
      state.made = nullptr;
      state.current = {};
      if (entry.image == nullptr) {
        state.current =
            std::span(reinterpret_cast<const std::uint8_t*>(entry.text.data()), entry.text.size());
      } else {
        state.bytes.clear();
        try {
          // Room for a little more than the hint: pages of about one size
          // then fill the same memory.
          const std::size_t hint = entry.image->sizeHint;
          if (hint > state.bytes.capacity()) state.bytes.reserve(hint + hint / 4);
          entry.image->data(state.bytes);
          state.current = state.bytes;
        } catch (...) {
          state.thrown = std::current_exception();
        }
      }
      state.made = &entry;
    }
    state.read = 0;
    if (state.current.size() > kMostBytes) {
      state.why = "an image's data is over 4 GB";
      return 0;
    }
    return static_cast<HPDF_UINT32>(state.current.size());
  }

  static HPDF_STATUS Seek(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode) {
    State& state = *static_cast<const Stream*>(stream->attr)->state;
    if (pos != 0 || mode != HPDF_SEEK_SET) return HPDF_INVALID_OPERATION;
    state.read = 0;
    return HPDF_OK;
  }

  static HPDF_STATUS Read(HPDF_Stream stream, HPDF_BYTE* ptr, HPDF_UINT* size) {
    const Stream& entry = *static_cast<const Stream*>(stream->attr);
    State& state = *entry.state;
    if (CopiesFile(entry)) {
      const FileBytes& from = entry.image->stored;
      *size = 0;
      return state.WriteDirect(from.size,
                               [&] { return state.FlushPending() && state.CopyFrom(from); });
    }
    const std::size_t left = state.current.size() - state.read;
    if (entry.image != nullptr && left > kDirectBytes) {
      const std::uint8_t* data = state.current.data() + state.read;
      state.read = state.current.size();
      *size = 0;
      return state.WriteDirect(left, [&] { return state.FlushPendingWith(data, left); });
    }
    const std::size_t n = std::min<std::size_t>(*size, state.current.size() - state.read);
    std::memcpy(ptr, state.current.data() + state.read, n);
    state.read += n;
    *size = static_cast<HPDF_UINT>(n);
    return state.read == state.current.size() ? HPDF_STREAM_EOF : HPDF_OK;
  }

  // A stream's `size` bytes sent to the file by `write` at once rather than
  // through libharu's 4 KB copies; its count of the document's bytes moves on
  // as much. The stream's end, or libharu's error.
  template <typename Write>
  HPDF_STATUS WriteDirect(std::uint64_t size, Write write) {
    HPDF_Stream out = doc->stream;
    if (!Count(size)) return Hpdf()->HPDF_SetError(out->error, HPDF_FILE_IO_ERROR, 0);
    if (!write()) {
      return Hpdf()->HPDF_SetError(out->error, HPDF_FILE_IO_ERROR, static_cast<HPDF_STATUS>(errno));
    }
    out->size += static_cast<HPDF_UINT32>(size);
    return HPDF_STREAM_EOF;
  }

  // The entries of a dictionary whose `attr` is their text.
  static HPDF_STATUS WriteEntries(HPDF_Dict dict, HPDF_Stream stream) {
    return Hpdf()->HPDF_Stream_WriteStr(stream,
                                        static_cast<const std::string*>(dict->attr)->c_str());
  }

  static std::string Reference(HPDF_Dict dict) {
    return std::to_string(dict->header.obj_id & 0x00FFFFFF) + " " +
           std::to_string(dict->header.gen_no) + " R";
  }

  // The document's bytes on their way to the file.
  static HPDF_STATUS Put(HPDF_Stream stream, const HPDF_BYTE* ptr, HPDF_UINT size) {
    State& state = *static_cast<State*>(stream->attr);
    if (!state.Count(size)) return Hpdf()->HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
    // Small pieces gathered, a large one written as it is.
    const bool fits = state.pending.size() + size <= state.pending.capacity();
    if (!fits && (!state.FlushPending() ||
                  (size > state.pending.capacity() && !state.WriteAll(ptr, size)))) {
      return Hpdf()->HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR,
                                   static_cast<HPDF_STATUS>(errno));
    }
    if (size <= state.pending.capacity())
      state.pending.insert(state.pending.end(), ptr, ptr + size);
    return HPDF_OK;
  }

  // Counts `size` more bytes of the document; false past what libharu counts.
  bool Count(std::size_t size) {
    written += size;
    if (written <= kMostBytes) return true;
    why = "the PDF would be over 4 GB";
    return false;
  }

  bool FlushPending() {
    const bool done = WriteAll(pending.data(), pending.size());
    pending.clear();
    return done;
  }

  // What is pending and then `size` bytes at `data`, in one system call
  // where the file takes them all at once.
  bool FlushPendingWith(const std::uint8_t* data, std::size_t size) {
    std::array<iovec, 2> parts{
        {{pending.data(), pending.size()}, {const_cast<std::uint8_t*>(data), size}}};
    ssize_t put = 0;
    do {
      put = ::writev(fd, parts.data(), static_cast<int>(parts.size()));
    } while (put < 0 && errno == EINTR);
    if (put < 0) return false;
    // The rest of a short write as two plain writes.
    auto done = static_cast<std::size_t>(put);
    const std::size_t first = std::min(done, pending.size());
    const bool whole = WriteAll(pending.data() + first, pending.size() - first) &&
                       WriteAll(data + (done - first), size - (done - first));
    pending.clear();
    return whole;
  }

  // The bytes `from` names, to the file: copied by the kernel, or read and
  // written where it cannot copy between these two files. False when they
  // could not all be copied (a file cut short since it was opened too).
  bool CopyFrom(const FileBytes& from) {
    std::uint64_t offset = from.offset;
    std::uint64_t left = from.size;
    bool inKernel = true;
    while (left > 0) {
      ssize_t got = 0;
      if (inKernel) {
        auto at = static_cast<loff_t>(offset);
        got = copy_file_range(from.fd, &at, fd, nullptr, left, 0);
        // Refused at the start (another file system, a file it cannot take):
        // copied through memory instead; a later failure is the file's.
        if (got < 0 && errno != EINTR && left == from.size) {
          inKernel = false;
          continue;
        }
      } else {
        got = CopyThroughMemory(from.fd, offset, left);
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) {
        why = "the file being exported was cut short";
        errno = EIO;
        return false;
      }
      offset += static_cast<std::uint64_t>(got);
      left -= static_cast<std::uint64_t>(got);
    }
    return true;
  }

  // Up to `left` bytes of `from` at `offset`, read into memory and written;
  // the count, 0 at the end of that file, -1 on an error.
  ssize_t CopyThroughMemory(int from, std::uint64_t offset, std::uint64_t left) {
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kWriteBuffer)));
    const ssize_t got = ::pread(from, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (got > 0 && !WriteAll(bytes.data(), static_cast<std::size_t>(got))) return -1;
    return got;
  }

  bool WriteAll(const std::uint8_t* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
      const ssize_t put = ::write(fd, data + done, size - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        if (put == 0) errno = EIO;
        return false;
      }
      done += static_cast<std::size_t>(put);
    }
    return true;
  }

  // An image stream, its data made when it is written; nullptr when it could
  // not be made.
  HPDF_Dict NewImage(const PdfImage& image, const std::string& colourSpace) {
    HPDF_Dict dict = Hpdf()->HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (dict == nullptr) return nullptr;
    std::string entries = "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                          " /Height " + std::to_string(image.height) + " /ColorSpace " +
                          colourSpace + " " + image.entries + " /Filter " + image.filter;
    if (!image.parameters.empty()) entries += " /DecodeParms " + image.parameters;
    streams.push_back({this, &image, entries + "\n", {}});
    if (!MadeAsWritten(dict, streams.back())) return nullptr;
    dict->attr = &streams.back().entries;
    dict->write_fn = WriteEntries;
    return dict;
  }

  // Gives stream `dict` the data of `entry`, made as it is written.
  bool MadeAsWritten(HPDF_Dict dict, Stream& entry) {
    Hpdf()->HPDF_Stream_Free(dict->stream);
    dict->stream = Hpdf()->HPDF_CallbackReader_New(doc->mmgr, Read, Seek, nullptr, Size, &entry);
    return dict->stream != nullptr;
  }

  // A page's XObject resources, their text to come: false when they could not
  // be added.
  bool AddResources(HPDF_Page page, std::string** text) {
    HPDF_Dict all = Hpdf()->HPDF_Dict_New(doc->mmgr);
    auto* own =
        static_cast<HPDF_Dict>(Hpdf()->HPDF_Dict_GetItem(page, "Resources", HPDF_OCLASS_DICT));
    if (all == nullptr || own == nullptr || Hpdf()->HPDF_Dict_Add(own, "XObject", all) != HPDF_OK) {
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
    HPDF_Dict dict = Hpdf()->HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (dict == nullptr || Hpdf()->HPDF_Dict_AddNumber(dict, "N", components) != HPDF_OK ||
        Hpdf()->HPDF_Dict_AddName(dict, "Alternate", alternate.c_str() + 1) != HPDF_OK ||
        Hpdf()->HPDF_Stream_Write(dict->stream, profile.data(),
                                  static_cast<HPDF_UINT>(profile.size())) != HPDF_OK) {
      return {};
    }
    dict->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    return "[/ICCBased " + Reference(dict) + "]";
  }
};

PdfDocument::PdfDocument() : state_(std::make_unique<State>()) {
  // Every other call to the library is on the document this makes.
  if (Hpdf() == nullptr) {
    state_->why = "the PDF library (libharu) cannot be loaded";
    return;
  }
  state_->doc = Hpdf()->HPDF_New(State::OnError, state_.get());
  if (state_->doc == nullptr) {
    state_->why = "out of memory";
    return;
  }
  // Pages in a tree, as an array of libharu's holds at most 32767 entries.
  Hpdf()->HPDF_SetPagesConfiguration(state_->doc, 1024);
}

PdfDocument::~PdfDocument() {
  if (state_->doc != nullptr) Hpdf()->HPDF_Free(state_->doc);
}

void PdfDocument::AddPage(const PdfPagePlan& plan, int turns) {
  State& s = *state_;
  if (s.failed()) return;
  HPDF_Page page = Hpdf()->HPDF_AddPage(s.doc);
  std::string* xobjects = nullptr;
  if (page == nullptr || !s.AddResources(page, &xobjects)) {
    if (!s.failed()) s.why = "cannot add a page";
    return;
  }
  // Set in the box itself: libharu's own setters refuse a page under 3 or
  // over 14400 points a side.
  const PdfGeometry& g = plan.geometry;
  Hpdf()->HPDF_Page_SetBoxValue(page, "MediaBox", 2, static_cast<HPDF_REAL>(g.width));
  Hpdf()->HPDF_Page_SetBoxValue(page, "MediaBox", 3, static_cast<HPDF_REAL>(g.height));
  Hpdf()->HPDF_Page_SetRotate(page, static_cast<HPDF_UINT16>((turns & 3) * 90));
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
  // Held as text rather than in libharu's buffers (4 KB a page at least).
  auto* attr = static_cast<HPDF_PageAttr>(page->attr);
  const bool compressed = content.size() > kDirectBytes;  // a page of many tiles
  s.streams.push_back({&s, nullptr, {}, std::move(content)});
  if (!s.MadeAsWritten(attr->contents, s.streams.back())) {
    if (!s.failed()) s.why = "cannot add a page";
    return;
  }
  if (compressed) attr->contents->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
  attr->stream = attr->contents->stream;
}

bool PdfDocument::Write(int fd, std::string* why) {
  State& s = *state_;
  if (!s.failed()) {
    // Saved "to a stream": to this writer, set as the document's stream.
    s.fd = fd;
    s.pending.reserve(kWriteBuffer);
    s.doc->stream = Hpdf()->HPDF_CallbackWriter_New(s.doc->mmgr, State::Put, &s);
    if (s.doc->stream == nullptr) {
      if (!s.failed()) s.why = "out of memory";
    } else if (Hpdf()->HPDF_SaveToStream(s.doc) == HPDF_OK && !s.failed() && !s.FlushPending()) {
      s.error = HPDF_FILE_IO_ERROR;
      s.detail = static_cast<HPDF_STATUS>(errno);
    }
  }
  if (s.doc != nullptr && s.error == HPDF_OK && Hpdf()->HPDF_GetError(s.doc) != HPDF_OK) {
    s.error = Hpdf()->HPDF_GetError(s.doc);
    s.detail = Hpdf()->HPDF_GetErrorDetail(s.doc);
  }
  if (!s.failed()) return true;
  *why = s.Failure();
  return false;
}

}  // namespace tavik
