#pragma once

namespace vz {

// What an ad is loaded with. It is empty by design: a house ad is chosen by its unit alone, so
// no keyword, targeting or anything about the user ever leaves the app.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return AdRequest(); }
  };
};

}  // namespace vz
