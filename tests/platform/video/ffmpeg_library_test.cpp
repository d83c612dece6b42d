/*
 * Checks how the FFmpeg libraries are found and when they are loaded. Wrong file names must give
 * an error that tells the user what to install, and the real names must give working functions.
 * The last test asks the dynamic linker itself whether the libraries are in the process before and
 * after the first decoding.
 */
#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/video/media_file.h"
#include "platform/video/picture_decoder.h"
#include "tests/platform/video/video_fixtures.h"

namespace vz {
namespace {

bool Loaded(const std::string& file) {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
  // load it. The handle still counts as a reference and has to be closed.
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(FfmpegLibrary, AMissingLibraryIsNamedWithItsPackage) {
  struct Case {
    std::size_t missing;
    const char* file;
    const char* package;
  };
  for (const Case& c : std::vector<Case>{{0, "libavutil.so.0", "libavutil0"}, {3, "libswscale.so.1", "libswscale1"},
                                         {4, "libvz-nothing.so.7", "libvz-nothing7"}}) {
    // A copy with one wrong name, so the error must single out that file among good ones.
    auto files = ffmpeg::Library::kFiles;
    files[c.missing] = c.file;
    ffmpeg::Library library;
    std::string error;
    EXPECT_FALSE(ffmpeg::Library::LoadFrom(files, library, error)) << c.file;
    EXPECT_NE(error.find(std::string("FFmpeg's ") + c.file + " cannot be loaded (install " + c.package + ")"),
              std::string::npos)
        << error;
  }
}

TEST(FfmpegLibrary, TheInstalledOneHasEveryFunction) {
  ffmpeg::Library library;
  std::string error;
  ASSERT_TRUE(ffmpeg::Library::LoadFrom(ffmpeg::Library::kFiles, library, error)) << error;
  EXPECT_NE(library.avcodec_open2, nullptr);
  EXPECT_NE(library.swr_convert, nullptr);
  // The five libraries are the ones the headers were made for.
  EXPECT_STREQ(library.avcodec_get_name(AV_CODEC_ID_VP9), "vp9");
}

// In a process of its own, so that no other test has loaded FFmpeg before.
TEST(FfmpegLibrary, IsLoadedOnlyWhenAPictureOrVideoIsFirstDecoded) {
  // This style runs the test program afresh for the child instead of just forking, so libraries
  // loaded by earlier tests are not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each exit code marks the step that failed; 0 means the end was reached.
  auto firstUse = [] {
    for (const std::string& file : ffmpeg::Library::kFiles)
      if (Loaded(file)) std::exit(2);
    MediaFile unopened;
    std::string error;
    // Bytes that are no supported picture have to be refused without loading the decoder.
    const std::uint8_t notAPicture[] = {'G', 'I', 'F', '8', '9', 'a'};
    if (PictureDecoder::Decode(notAPicture, error) || Loaded(ffmpeg::Library::kFiles[1])) std::exit(3);
    MediaFile video;
    if (!video.Open(test::VideoFixture("red_blue.webm"))) std::exit(4);
    for (const std::string& file : ffmpeg::Library::kFiles)
      if (!Loaded(file)) std::exit(5);
    std::exit(0);
  };
  EXPECT_EXIT(firstUse(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vz
