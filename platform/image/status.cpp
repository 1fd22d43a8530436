/*
 * Maps each Status to the short phrase that follows "file: " in FileProblemText and after "cannot
 * be shown: " in PageProblemText.
 */
#include "platform/image/status.h"

namespace tavik {

const char* StatusText(Status status) {
  switch (status) {
    case Status::Ok:
      return "no error";
    case Status::InvalidParameter:
      return "invalid request";
    case Status::NoImage:
      return "no image is open";
    case Status::OutOfMemory:
      return "not enough memory";
    case Status::NotFound:
      return "the file does not exist";
    case Status::AccessDenied:
      return "permission denied";
    case Status::NotAFile:
      return "not a regular file";
    case Status::EmptyFile:
      return "the file is empty";
    case Status::UnknownFormat:
      return "not an image TavikView can read";
    case Status::Damaged:
      return "the file is damaged";
    case Status::TooLarge:
      return "the page is too large to decode";
    case Status::ReadError:
      return "the file could not be read";
  }
  // With no default in the switch, every enumerator needs its own case; a value outside them, such
  // as one cast from an integer, ends here.
  return "unknown error";
}

}  // namespace tavik
