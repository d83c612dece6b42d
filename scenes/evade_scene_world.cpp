/*
 * Builds what the evade game plays on: camera, light, field, boundary triggers, templates and the
 * character with its five skins. The player record and the sounds come in through the build
 * struct; the camera, the character and its Main go back out through it for the interface step.
 * Main receives the templates and the skin objects as fields.
 */
#include <memory>
#include <string>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "games/evade/coins.h"
#include "games/evade/enemies.h"
#include "games/evade/evade_meshes.h"
#include "games/evade/main.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/evade_scene_build.h"

namespace vz {
namespace {

// The character stands at the height the picks fly at; the field's floor lies a little lower.
constexpr Vec3 kCharacterStart{0, 11, 0};
constexpr float kFloorTop = 10.55f;
constexpr float kBoundary = 30;  // the "check" markers, beyond where the picks start

// Moves the mesh into shared, read-only storage that the renderer holds, so no caller keeps a copy
// it could change later.
MeshRenderer& Shape(GameObject& object, Mesh mesh, int layer = 1) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::make_shared<const Mesh>(std::move(mesh));
  renderer.layer = layer;
  return renderer;
}

void Trigger(GameObject& object, float radius) {
  auto& sphere = object.AddComponent<SphereCollider>();
  sphere.radius = radius;
  sphere.isTrigger = true;
}

}  // namespace

void BuildEvadeWorld(Scene& scene, EvadeSceneBuild& build) {
  // The camera starts where it follows the character on the start screen.
  GameObject& camera = scene.CreateObject("gameCamera");
  Camera& lens = camera.AddComponent<Camera>();
  lens.fieldOfView = 60;
  lens.farClip = 200;
  lens.background = Sprite::FromFile("Pictures/Evade/backdrop.png");
  // Works out to (0, 24, -14): above the character and behind it, looking down.
  camera.transform.position = kCharacterStart + Vec3{0, 13, -14};
  camera.LookAt(kCharacterStart);
  build.camera = &camera;

  GameObject& light = scene.CreateObject("light");
  light.AddComponent<Light>().ambient = 0.45f;
  light.transform.SetEulerAngles({55, 30, 0});

  GameObject& field = scene.CreateObject("field");
  field.transform.position = {0, kFloorTop, 0};
  Shape(field, EvadeMeshes::Field(), 0);
  GameObject& border = field.AddChild("border");
  Shape(border, EvadeMeshes::Border());
  for (float side : {-kBoundary, kBoundary}) {
    struct Marker {
      Vec3 at, size;
    };
    // Each side gives two walls, so four in all. Their length of 2 * 30 + 2 = 62 reaches 31 each
    // way, past the neighbouring walls' centre lines at 30, which leaves no gap at the corners.
    for (Marker m : {Marker{{0, 11, side}, {2 * kBoundary + 2, 6, 1}}, Marker{{side, 11, 0}, {1, 6, 2 * kBoundary + 2}}}) {
      GameObject& check = scene.CreateObject("check");
      check.transform.position = m.at;
      auto& box = check.AddComponent<BoxCollider>();
      box.size = m.size;
      box.isTrigger = true;
    }
  }

  // The templates wait in a holder that is never shown; the game places copies of them.
  GameObject& templates = scene.CreateObject("templates");
  // Switched off before it gets children, so no template is ever active in the scene; their own
  // active flags are left alone.
  templates.SetActive(false);
  GameObject& enemy = templates.AddChild("enemy");
  enemy.tag = "Enemy";
  enemy.AddComponent<enemies>();
  Trigger(enemy, 0.45f);
  Shape(enemy, EvadeMeshes::Pick());
  GameObject& coin = templates.AddChild("coin");
  coin.AddComponent<Coins>();
  Trigger(coin, 0.4f);
  Shape(coin, EvadeMeshes::Coin());
  GameObject& slap = templates.AddChild("slap");
  Trigger(slap, 0.45f);
  Shape(slap, EvadeMeshes::SlapPickup());

  GameObject& character = scene.CreateObject("player");
  character.transform.position = kCharacterStart;
  // Spheres touch when their centres are as far apart as their radii added: 0.45 + 0.45 = 0.9 for
  // an enemy or the slap, 0.45 + 0.4 = 0.85 for a coin.
  Trigger(character, 0.45f);
  Main& game = character.AddComponent<Main>();
  build.game = &game;
  build.character = &character;
  game.saveDataManager = build.saveDataManager;
  game.soundManager = build.soundManager;
  game.enemy = enemy;
  game.coin = coin;
  game.slap = slap;
  // Each skin: its picture standing on a stand of its colour.
  const Color stands[5] = {Color::Bytes(92, 124, 250), Color::Bytes(255, 159, 67), Color::Bytes(255, 201, 60),
                           Color::Bytes(81, 207, 102), Color::Bytes(177, 151, 252)};
  // One index ties a skin together: 2 means playerImage2, back2, skin_2.png and stands[2], so
  // these lists must keep the same order.
  Ref<GameObject> Main::*images[5] = {&Main::playerImage0, &Main::playerImage1, &Main::playerImage2,
                                      &Main::playerImage3, &Main::playerImage4};
  Ref<GameObject> Main::*backs[5] = {&Main::back0, &Main::back1, &Main::back2, &Main::back3, &Main::back4};
  for (int i = 0; i < 5; ++i) {
    GameObject& picture = character.AddChild("playerImage" + std::to_string(i));
    // Relative to the character: 10.55 + 0.08 - 11 = -0.37, which puts picture and stand 0.08
    // above the floor.
    picture.transform.position = {0, kFloorTop + 0.08f - kCharacterStart.y, 0};
    auto& sprite = picture.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::FromFile("Pictures/Evade/skin_" + std::to_string(i) + ".png");
    sprite.size = {1.4f, 1.75f};
    game.*images[i] = picture;
    GameObject& stand = character.AddChild("back" + std::to_string(i));
    stand.transform.position = {0, kFloorTop + 0.08f - kCharacterStart.y, 0};
    Shape(stand, EvadeMeshes::Stand(stands[i]));
    game.*backs[i] = stand;
  }
}

}  // namespace vz
