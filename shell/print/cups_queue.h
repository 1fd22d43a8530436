// Handing a finished print file to a CUPS queue, and hearing whether CUPS
// took it: the job's id, or CUPS's own reason why not.
#pragma once

#include <string>
#include <vector>

namespace tavik {

struct CupsOption {
  std::string name;
  std::string value;
};

// Sends the file at `path` to the queue `queue` as one job titled `title`,
// with `options` (copies, media, sides, ...). Returns the job's id when CUPS
// accepted it; otherwise 0, with *error saying why in one line.
int SubmitToQueue(const std::string& queue, const std::string& path, const std::string& title,
                  const std::vector<CupsOption>& options, std::string* error);

// The resolution the queue `queue` prints at unless told otherwise, in dots
// per inch; 0 when CUPS does not say.
int QueueResolution(const std::string& queue);

}  // namespace tavik
