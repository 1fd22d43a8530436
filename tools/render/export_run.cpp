#include "tools/render/export_run.h"

#include <malloc.h>

#include <cstdio>

#include "platform/export/export.h"
#include "tools/headless/headless_view.h"
#include "tools/render/apply_op.h"
#include "tools/render/huge_heap.h"
#include "tools/render/problem_report.h"

namespace tavik::render {

int RunExport(const RenderOptions& options, CodecOpener opener) {
  // Each image stream of a PDF, and each stored block, passes through a buffer
  // of its own size: the freed ones are kept for the next rather than handed
  // back to the system and faulted in again, which would cost an export of
  // small pages more than its own work.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  BackHeapWithHugePage();
  ExportRequest request;
  request.source = options.file;
  request.target = *options.exportPath;
  request.format = options.exportFormat;
  request.opener = opener;
  request.pages = options.pages.value_or(PageSpan{0, UINT32_MAX});
  if (!options.ops.empty()) {
    // The operations run as in any render; the viewer is only asked for its
    // turns and its page.
    HeadlessView session(std::move(opener), 800, 600);
    session.Open(options.file);
    for (const RenderOp& op : options.ops) ApplyOp(session, op);
    session.view().TakeProblems();
    const PageTurns turns = session.viewer().Turns();
    request.turns = [turns](std::uint32_t page) { return turns.Of(page); };
    if (!options.pages) {
      const std::uint32_t page = session.view().State().page;
      request.pages =
          request.format == ExportFormat::Png ? PageSpan{page, page} : PageSpan{0, UINT32_MAX};
    }
  }
  const ExportResult result = Export(request);
  for (const std::string& problem : result.problems) {
    std::fprintf(stderr, "tavikview-render: %s\n", problem.c_str());
  }
  if (!result.written) {
    std::fprintf(stderr, "tavikview-render: %s\n", result.failure.c_str());
    return kExitFailure;
  }
  return result.problems.empty() ? kExitOk : kExitNotShownInFull;
}

}  // namespace tavik::render
