/*
 * Answers routed requests from a target's two id-keyed tables, and runs one item's update against
 * a target. DoUpdate asks for an Update first; only when no handler called Enable does it Probe
 * for a command handler and enable the item from that answer.
 */
#include "shell/framework/cmd_target.h"

namespace tavik::afx {

bool CCmdTarget::OnCmdMsg(unsigned id, CmdRequest request, CCmdUI* ui) {
  if (request == CmdRequest::Update) {
    const auto it = updates_.find(id);
    if (it == updates_.end() || ui == nullptr) return false;
    it->second(ui);
    return true;
  }
  const auto it = commands_.find(id);
  if (it == commands_.end()) return false;
  // Probe ends here with true and runs nothing.
  if (request == CmdRequest::Execute) it->second();
  return true;
}

void CCmdTarget::MapCommand(unsigned id, std::function<void()> handler) {
  commands_[id] = std::move(handler);
}

void CCmdTarget::MapUpdateCommandUI(unsigned id, std::function<void(CCmdUI*)> handler) {
  updates_[id] = std::move(handler);
}

void CCmdUI::Enable(bool on) {
  m_bEnableChanged = true;
  if (setEnabled_) setEnabled_(on);
}

void CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler) {
  // Cleared first, so only an Enable call made by this update's handler skips the probe below.
  m_bEnableChanged = false;
  if (target == nullptr) return;
  target->OnCmdMsg(m_nID, CmdRequest::Update, this);
  if (disableIfNoHandler && !m_bEnableChanged) {
    const bool hasHandler = target->OnCmdMsg(m_nID, CmdRequest::Probe, nullptr);
    Enable(hasHandler);
  }
}

}  // namespace tavik::afx
