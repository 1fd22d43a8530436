#include "platform/export/pdf_export.h"

#include <exception>
#include <list>
#include <map>
#include <memory>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "platform/export/pdf_plan.h"
#include "platform/image/file_access.h"

namespace tavik {
namespace {

std::string Matrix(const std::array<double, 6>& m) {
  std::string out;
  for (const double v : m) out += PdfNumber(v) + " ";
  return out + "cm";
}

// The page's content: the stored pixels mapped onto the page, clipped to the
// page's pixels (edge tiles reach past them), each image drawn at its place.
std::string Content(const PdfPagePlan& plan) {
  std::string content = "q " + Matrix(plan.geometry.matrix) + " 0 0 " + PdfNumber(plan.width) +
                        " " + PdfNumber(plan.height) + " re W n\n";
  for (std::size_t i = 0; i < plan.images.size(); ++i) {
    const PdfImage& image = plan.images[i];
    const double w = image.width;
    const double h = image.height;
    const double x = image.x;
    content +=
        "q " + Matrix({w, 0, 0, -h, x, image.y + h}) + " /Im" + std::to_string(i) + " Do Q\n";
  }
  return content + "Q\n";
}

// The stream data last made. The writer asks for each stream's data twice
// in a row (once to count it); the second time is answered from here rather
// than by reading and coding the page again.
struct LastStream {
  const PdfImage* image = nullptr;
  std::string bytes;
};

std::function<void(Pipeline*)> Remembered(const PdfImage& image,
                                          const std::shared_ptr<LastStream>& last) {
  return [&image, last](Pipeline* out) {
    if (last->image != &image) {
      last->bytes.clear();
      last->bytes.reserve(image.sizeHint);
      last->image = nullptr;
      Pl_String collect("export stream", nullptr, last->bytes);
      image.data(&collect);
      last->image = &image;
    }
    out->write(reinterpret_cast<const unsigned char*>(last->bytes.data()), last->bytes.size());
    out->finish();
  };
}

// The documents's ICC profiles: each one stream, however many images use it.
using IccStreams = std::map<std::vector<std::uint8_t>, QPDFObjectHandle>;

// The components of a device colour space, and the colour space an ICC
// profile's header names for them; 0 for any other space.
int DeviceComponents(const std::string& space, std::string* iccSpace) {
  if (space == "/DeviceGray") *iccSpace = "GRAY";
  if (space == "/DeviceRGB") *iccSpace = "RGB ";
  if (space == "/DeviceCMYK") *iccSpace = "CMYK";
  return space == "/DeviceGray" ? 1 : space == "/DeviceRGB" ? 3 : space == "/DeviceCMYK" ? 4 : 0;
}

// An image whose samples come with an ICC profile keeps it: its device
// colour space becomes the profile's ICCBased space, when the profile is for
// such samples.
void KeepProfile(QPDF& pdf, const PdfImage& image, QPDFObjectHandle dict, IccStreams& profiles) {
  if (!image.iccProfile || !dict.hasKey("/ColorSpace")) return;
  QPDFObjectHandle space = dict.getKey("/ColorSpace");
  if (!space.isName()) return;
  std::string iccSpace;
  const int components = DeviceComponents(space.getName(), &iccSpace);
  const std::vector<std::uint8_t>& icc = *image.iccProfile;
  constexpr std::size_t kSpaceAt = 16;  // the header's data colour space
  if (components == 0 || icc.size() < 128 ||
      std::string(icc.begin() + kSpaceAt, icc.begin() + kSpaceAt + 4) != iccSpace) {
    return;
  }
  auto found = profiles.find(icc);
  if (found == profiles.end()) {
    QPDFObjectHandle stream =
        pdf.newStream(std::string(reinterpret_cast<const char*>(icc.data()), icc.size()));
    stream.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(components));
    stream.getDict().replaceKey("/Alternate", space);
    found = profiles.emplace(icc, stream).first;
  }
  QPDFObjectHandle iccBased = QPDFObjectHandle::newArray();
  iccBased.appendItem(QPDFObjectHandle::newName("/ICCBased"));
  iccBased.appendItem(found->second);
  dict.replaceKey("/ColorSpace", iccBased);
}

QPDFObjectHandle ImageStream(QPDF& pdf, const PdfImage& image,
                             const std::shared_ptr<LastStream>& last, IccStreams& profiles) {
  QPDFObjectHandle stream = pdf.newStream();
  stream.replaceDict(QPDFObjectHandle::parse(
      "<< /Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
      std::to_string(image.height) + " " + image.entries + " >>"));
  KeepProfile(pdf, image, stream.getDict(), profiles);
  stream.replaceStreamData(Remembered(image, last), QPDFObjectHandle::newName(image.filter),
                           image.parameters.empty() ? QPDFObjectHandle::newNull()
                                                    : QPDFObjectHandle::parse(image.parameters));
  return stream;
}

void AddPage(QPDF& pdf, const PdfPagePlan& plan, int turns, const std::shared_ptr<LastStream>& last,
             IccStreams& profiles) {
  QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
  for (std::size_t i = 0; i < plan.images.size(); ++i) {
    xobjects.replaceKey("/Im" + std::to_string(i),
                        ImageStream(pdf, plan.images[i], last, profiles));
  }
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /Page /MediaBox [0 0 " + PdfNumber(plan.geometry.width) + " " +
      PdfNumber(plan.geometry.height) + "] /Rotate " + std::to_string((turns & 3) * 90) + " >>"));
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", pdf.newStream(Content(plan)));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
}

}  // namespace

bool ExportPdf(TiffSource* source, CodecPages& pages, PageSpan span,
               const std::function<int(std::uint32_t)>& turns, const std::string& path,
               ExportProblems& problems, std::string* failure) {
  try {
    // The plans outlive the document: its streams' data functions are theirs.
    std::list<PdfPagePlan> plans;
    auto last = std::make_shared<LastStream>();
    QPDF pdf;
    pdf.emptyPDF();
    IccStreams profiles;
    for (std::uint32_t page = span.first; page <= span.last; ++page) {
      auto plan = PlanPdfPage(source, pages, page, problems);
      if (!plan) continue;
      plans.push_back(std::move(*plan));
      AddPage(pdf, plans.back(), turns ? turns(page) : 0, last, profiles);
    }
    if (pdf.getAllPages().empty()) {
      *failure = DisplayPath(path) + ": no page could be read";
      return false;
    }
    QPDFWriter writer(pdf, path.c_str());
    // Image data goes out as it is given: passed-through CCITT and JPEG
    // streams, and Flate streams already compressed.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(true);
    writer.write();
    return true;
  } catch (const std::exception& error) {
    *failure = DisplayPath(path) + ": cannot write PDF: " + error.what();
    return false;
  }
}

}  // namespace tavik
