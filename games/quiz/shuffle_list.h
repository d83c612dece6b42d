#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/random.h"

namespace vz {

class ShuffleList {
 public:
  // A new list with the same items in random order; the input is left as it was. The draws come
  // from the engine's generator, so a seeded run gives the same orders (and two lists shuffled in
  // the same frame get orders of their own).
  template <class T>
  static std::vector<T> ShuffleListItems(const std::vector<T>& inputList) {
    std::vector<T> work = inputList;
    std::vector<T> result;
    result.reserve(work.size());
    while (!work.empty()) {
      const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(work.size())));
      result.push_back(std::move(work[index]));
      work.erase(work.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
  }
};

}  // namespace vz
