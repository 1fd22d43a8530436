/*
 * Owns at most one viewer object and passes every outside request to it. The initial update makes
 * the viewer and loads the file, paint and size pass on only when Ready holds, and Run sends each
 * ViewCommand to one viewer method. Each public entry that does work ends in ReportProblems, so
 * the sink hears of problems after the step that met them. Reload probes the file with a separate
 * image before it replaces the viewer, then carries the page, zoom, scroll and turns over to the
 * new one.
 */
#include "core/view_driver.h"

#include <utility>

namespace tavik {

ViewDriver::ViewDriver(CodecOpener openCodec, ProblemSink problems)
    : m_openCodec(std::move(openCodec)), m_problems(std::move(problems)) {}

void ViewDriver::InitialUpdate(Window* window, const std::string& path) {
  if (window != nullptr) {
    // The old viewer goes before the new one is made, so at most one holds the window.
    m_pMvImage.reset();
    m_pMvImage = std::make_unique<mvImage>(window, m_openCodec);
    // The negative toggle is kept in the driver, so each new viewer starts with the window's
    // current setting.
    m_pMvImage->SetNegative(m_negative);
  }
  if (m_pMvImage && !path.empty()) {
    m_pMvImage->LoadFile(path);
    // A load that leaves the viewer not ready skips the fit, but the problems from the load are
    // still reported below.
    if (Ready()) m_pMvImage->FitToWindow();
  }
  ReportProblems();
}

bool ViewDriver::Ready() const {
  return m_pMvImage && m_pMvImage->m_hWnd != nullptr && m_pMvImage->m_pImage &&
         m_pMvImage->m_bLoaded;
}

bool ViewDriver::Busy() const {
  return m_pMvImage && m_pMvImage->m_bBusy;
}

void ViewDriver::Paint() {
  if (Ready() && !m_pMvImage->m_bBusy) {
    // Setting m_bBusy around the draw makes a nested OnResize return early and a nested Paint
    // skip.
    m_pMvImage->m_bBusy = true;
    m_pMvImage->DrawPage(true);
    m_pMvImage->m_bBusy = false;
  }
  ReportProblems();
}

void ViewDriver::Size() {
  if (Ready()) m_pMvImage->OnResize();
  ReportProblems();
}

bool ViewDriver::Run(ViewCommand command, CommandArgument argument) {
  bool done = false;
  // Reload is checked before Ready because it has its own guards and can run while the viewer has
  // no loaded image, as long as it has a window and a path.
  if (command == ViewCommand::Reload) {
    done = Reload();
  } else if (Ready()) {
    // Once the viewer is ready, done is true even when the called method changes nothing, such as
    // PageNext on the last page.
    done = true;
    mvImage& v = *m_pMvImage;
    switch (command) {
      case ViewCommand::PageFirst:
        v.FirstPage();
        break;
      case ViewCommand::PagePrev:
        v.PrevPage();
        break;
      case ViewCommand::PageNext:
        v.NextPage();
        break;
      case ViewCommand::PageLast:
        v.LastPage();
        break;
      case ViewCommand::SelectPage:
        v.SelectPage(argument.page);
        break;
      case ViewCommand::ZoomIn:
        v.ZoomIn();
        break;
      case ViewCommand::ZoomOut:
        v.ZoomOut();
        break;
      case ViewCommand::FitToWindow:
        v.FitToWindow();
        break;
      case ViewCommand::ActualSize:
        v.ActualSize();
        break;
      case ViewCommand::FitWidth:
        v.FitWidth();
        break;
      case ViewCommand::ReadForward:
        v.ReadForward();
        break;
      case ViewCommand::ReadBack:
        v.ReadBack();
        break;
      case ViewCommand::TurnClockwise:
        v.TurnPage(1, false);
        break;
      case ViewCommand::TurnCounterClockwise:
        v.TurnPage(-1, false);
        break;
      case ViewCommand::TurnClockwiseFromHere:
        v.TurnPage(1, true);
        break;
      case ViewCommand::TurnCounterClockwiseFromHere:
        v.TurnPage(-1, true);
        break;
      case ViewCommand::Negative:
        m_negative = !m_negative;
        v.SetNegative(m_negative);
        break;
      case ViewCommand::ScrollHorz:
        v.ScrollHorz(argument.code, argument.position);
        break;
      case ViewCommand::ScrollVert:
        v.ScrollVert(argument.code, argument.position);
        break;
      case ViewCommand::Reload:  // run above, ready or not
      case ViewCommand::Count:
        break;
    }
  }
  ReportProblems();
  return done;
}

bool ViewDriver::Reload() {
  if (!m_pMvImage || m_pMvImage->m_hWnd == nullptr || m_pMvImage->m_strPath.empty()) return false;
  // The path is copied because InitialUpdate destroys the viewer that owns m_strPath.
  const std::string path = m_pMvImage->m_strPath;
  {
    // Only the file's structure is read here, and its problems are not the
    // user's while the old pages stay: a file that does not open, or whose
    // chain of pages breaks off (the writer is not done), waits.
    const auto probe = Image::Create(m_openCodec);
    if (!probe || probe->Open(path) != Status::Ok || probe->TakeProblem()) return false;
  }
  // The state and turns are taken before InitialUpdate replaces the viewer. RestoreView then
  // clamps the page to the new count and drops turns past it.
  const ViewState before = StateOf(*m_pMvImage);
  const PageTurns turns = m_pMvImage->Turns();
  InitialUpdate(m_pMvImage->m_hWnd, path);
  if (Ready()) {
    m_pMvImage->RestoreView(before.page, before.zoomed, before.zoomPercent, before.scrollX,
                            before.scrollY, turns);
  }
  return true;
}

// The page rules compare the page count and index as signed 32-bit values.
std::optional<bool> ViewDriver::Enabled(ViewCommand command) const {
  if (!Ready()) return std::nullopt;
  const auto count = static_cast<std::int32_t>(m_pMvImage->m_nFrameCount);
  const auto page = static_cast<std::int32_t>(m_pMvImage->m_nCurrentFrame);
  switch (command) {
    case ViewCommand::PageFirst:
    case ViewCommand::PagePrev:
      // With three pages and page 0 active, First and Prev give false and Next and Last give true;
      // with one page, all four give false.
      return count > 1 && page >= 1;
    case ViewCommand::PageNext:
    case ViewCommand::PageLast:
      return count > 1 && page < count - 1;
    default:
      return std::nullopt;
  }
}

ViewState ViewDriver::State() const {
  if (!m_pMvImage) return {};
  ViewState s = StateOf(*m_pMvImage);
  s.ready = Ready();
  RECT client;
  // When the window cannot give its client rectangle, the client size stays zero.
  if (m_pMvImage->m_hWnd != nullptr && m_pMvImage->m_hWnd->GetClientRect(&client)) {
    s.clientWidth = client.right - client.left;
    s.clientHeight = client.bottom - client.top;
  }
  return s;
}

Image* ViewDriver::PageImage() {
  return m_pMvImage ? m_pMvImage->m_pImage.get() : nullptr;
}

std::vector<ImageProblem> ViewDriver::TakeProblems() {
  std::vector<ImageProblem> problems;
  if (Image* image = PageImage()) {
    while (auto problem = image->TakeProblem()) problems.push_back(std::move(*problem));
  }
  return problems;
}

void ViewDriver::ReportProblems() {
  if (!m_problems) return;
  // TakeProblems drains the image, so each problem reaches the sink once.
  for (const ImageProblem& problem : TakeProblems()) m_problems(problem);
}

}  // namespace tavik
