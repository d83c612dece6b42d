#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace vz {

class Engine;

// Routines that belong to a service rather than to a component (a client of a web service waits
// on its requests in them), so they go on across scene changes. Step resumes those whose wait
// has come; the owner calls it between frames, or lets the engine do it at each frame's end.
// Destroying the host destroys its routines, which cancels whatever they wait on.
class RoutineHost {
 public:
  RoutineHost() = default;
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;

  // Runs the routine at once up to its first wait.
  void Start(Routine routine);
  // Resumes every routine whose wait has come. A routine started meanwhile (by a callback) is
  // resumed from the next Step on.
  void Step();
  std::size_t running() const { return routines_.size() + started_.size(); }

  // Steps this host at the end of every frame of the engine, for as long as the host lives.
  void StepEachFrame(Engine& engine);

 private:
  std::vector<Routine> routines_;
  std::vector<Routine> started_;
  bool stepping_ = false;
  std::shared_ptr<RoutineHost*> self_ = std::make_shared<RoutineHost*>(this);
};

}  // namespace vz
