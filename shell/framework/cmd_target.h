// Numeric command routing. A command target keeps two tables, like a message map:
// command handlers and update handlers, keyed by command id. Frames pass each
// command along a chain of targets until one answers.
#pragma once

#include <functional>
#include <map>

namespace tavik::afx {

class CCmdUI;

// What a routed request asks of a target.
enum class CmdRequest {
  Execute,  // run the command's handler
  Update,   // run the command's update handler with a CCmdUI
  Probe,    // only tell whether a command handler exists
};

class CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Answers `request` for command `id` from this target's own tables (and, in
  // derived classes, from the targets they pass commands on to). True when
  // handled: a handler ran, or for Probe, one exists. `ui` is set for Update only.
  virtual bool OnCmdMsg(unsigned id, CmdRequest request, CCmdUI* ui);

 protected:
  // Message-map entries, made in the constructor of the class that handles them.
  void MapCommand(unsigned id, std::function<void()> handler);
  void MapUpdateCommandUI(unsigned id, std::function<void(CCmdUI*)> handler);

 private:
  std::map<unsigned, std::function<void()>> commands_;
  std::map<unsigned, std::function<void(CCmdUI*)>> updates_;
};

// The user-interface item of one command (a toolbar button) during an update.
class CCmdUI {
 public:
  CCmdUI(unsigned id, std::function<void(bool)> setEnabled)
      : m_nID(id), setEnabled_(std::move(setEnabled)) {}

  void Enable(bool on = true);

  // Runs the command's update through `target`. When no update handler set the
  // state and `disableIfNoHandler` holds, the item is enabled exactly when some
  // target has a handler for the command.
  void DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

  const unsigned m_nID;
  bool m_bEnableChanged = false;  // an update handler called Enable during this update

 private:
  std::function<void(bool)> setEnabled_;
};

}  // namespace tavik::afx
