/*
 * Builds the ordered codec list and opens files through it. The path is opened and checked once.
 * The same open file is then offered to each factory in turn until one returns a codec or gives an
 * answer other than UnknownFormat.
 */
#include "platform/codecs/codec_list.h"

#include <utility>

#include "platform/image/problem_text.h"

namespace tavik {

CodecList ImageCodecs(CodecFactory otherFormats, TiffCodecOptions tiff) {
  CodecList codecs;
  // The TIFF factory always comes first and captures its options by value, so each later open uses
  // the options given here.
  codecs.emplace_back([tiff = std::move(tiff)](std::shared_ptr<const ReadableFile> file,
                                               Status* status, std::string* message) {
    return OpenTiffCodec(std::move(file), status, message, tiff);
  });
  // An empty otherFormats is skipped, which leaves the TIFF-only list that OpenImageFile uses.
  if (otherFormats) codecs.push_back(std::move(otherFormats));
  return codecs;
}

std::unique_ptr<ImageCodec> OpenFileWithCodecs(const std::shared_ptr<const ReadableFile>& file,
                                               const CodecList& codecs, Status* status,
                                               std::string* message) {
  for (const CodecFactory& factory : codecs) {
    if (!factory) continue;
    // Preset to UnknownFormat, so a factory that returns null without setting a status counts as
    // not knowing the file, and the next factory is tried.
    Status tried = Status::UnknownFormat;
    std::string said;
    auto codec = factory(file, &tried, &said);
    if (codec) {
      *status = Status::Ok;
      return codec;
    }
    // Any other answer ends the search at once, so later codecs are not tried on a file that this
    // one refused for another reason.
    if (tried != Status::UnknownFormat) {
      *status = tried;
      *message = std::move(said);
      return nullptr;
    }
  }
  *status = Status::UnknownFormat;
  *message = FileProblemText(file->path(), *status);
  return nullptr;
}

std::unique_ptr<ImageCodec> OpenWithCodecs(const std::string& path, const CodecList& codecs,
                                           Status* status, std::string* message) {
  auto file = std::make_shared<ReadableFile>();
  *status = OpenReadableFile(path, file.get());
  if (*status != Status::Ok) {
    *message = FileProblemText(path, *status);
    return nullptr;
  }
  return OpenFileWithCodecs(file, codecs, status, message);
}

CodecOpener CodecListOpener(CodecList codecs) {
  return
      [codecs = std::move(codecs)](const std::string& path, Status* status, std::string* message) {
        return OpenWithCodecs(path, codecs, status, message);
      };
}

std::unique_ptr<ImageCodec> OpenImageFile(const std::string& path, Status* status,
                                          std::string* message) {
  static const CodecList tiffOnly = ImageCodecs();
  return OpenWithCodecs(path, tiffOnly, status, message);
}

}  // namespace tavik
