#include "frontend/texture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/storage/paths.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// What the window's icon is made of: the logo decodes; a missing or broken file says why instead.
TEST(TextureCacheLoadSurface, TheLogoDecodesAndAMissingOrBrokenFileSaysWhy) {
  std::string why;
  SDL_Surface* logo = TextureCache::LoadSurface(Paths::AssetsDir() / "Pictures" / "logo.png", why);
  ASSERT_NE(logo, nullptr) << why;
  EXPECT_EQ(logo->w, 512);
  EXPECT_EQ(logo->h, 512);
  SDL_FreeSurface(logo);

  test::TempDir dir;
  std::ofstream(dir.path / "broken.png") << "not a picture at all";
  for (const char* name : {"missing.png", "broken.png"}) {
    SCOPED_TRACE(name);
    why.clear();
    EXPECT_EQ(TextureCache::LoadSurface(dir.path / name, why), nullptr);
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace vz
