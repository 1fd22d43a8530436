/*
 * Wraps the CUPS C API in two calls: one submits a file as a job with options, the other reads a
 * queue's default printer-resolution. Every option list, destination and info structure that CUPS
 * hands back is freed before the call returns.
 */
#include "shell/print/cups_queue.h"

#include <cups/cups.h>

#include <cmath>

namespace tavik {

int SubmitToQueue(const std::string& queue, const std::string& path, const std::string& title,
                  const std::vector<CupsOption>& options, std::string* error) {
  cups_option_t* list = nullptr;
  int count = 0;
  for (const CupsOption& option : options)
    count = cupsAddOption(option.name.c_str(), option.value.c_str(), count, &list);
  const int job =
      cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), path.c_str(), title.c_str(), count, list);
  cupsFreeOptions(count, list);
  // A job id of 0 is CUPS's failure; the error string is optional.
  if (job == 0 && error != nullptr) {
    const char* reason = cupsLastErrorString();
    *error = "printer '" + queue + "' did not take the job: " +
             (reason != nullptr && *reason != '\0' ? reason : "no reason given");
  }
  return job;
}

int QueueResolution(const std::string& queue) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
  if (dest == nullptr) return 0;
  int dpi = 0;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    if (ipp_attribute_t* resolution =
            cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
      int down = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int across = ippGetResolution(resolution, 0, &down, &units);
      // The smaller of the two axes is taken: 600 x 300 gives 300, and 118 per cm gives lround(118
      // * 2.54) = 300.
      const int least = across < down ? across : down;
      dpi = units == IPP_RES_PER_CM ? static_cast<int>(std::lround(least * 2.54)) : least;
    }
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return dpi;
}

}  // namespace tavik
