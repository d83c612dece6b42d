/*
 * Makes sprites from a path, encoded bytes or a pixel holder, each maker filling just one of the
 * three sources.
 */
#include "platform/render/sprite.h"

#include <filesystem>

namespace vz {

Sprite Sprite::FromFile(std::string path) {
  Sprite sprite;
  // Taken before the path is moved away; "memes/cat.png" gives "cat".
  sprite.name = std::filesystem::path(path).stem().string();
  sprite.path = std::move(path);
  return sprite;
}

Sprite Sprite::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
  Sprite sprite;
  sprite.encoded = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  sprite.name = std::move(name);
  return sprite;
}

Sprite Sprite::FromPixels(std::shared_ptr<const PixelPicture> pixels, std::string name) {
  Sprite sprite;
  sprite.pixels = std::move(pixels);
  sprite.name = std::move(name);
  return sprite;
}

}  // namespace vz
