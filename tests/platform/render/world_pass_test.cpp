/*
 * Checks how the world pass turns cameras, meshes and sprites into draw commands. The first test
 * covers the choice and order of cameras; the rest share a fixture that holds one camera at the
 * origin, places objects before it, builds the list and reads back the projected triangles.
 * Expected positions follow from the fixture's field of view, and the later tests go on to
 * shading, drawing order, billboards, the cut at the near plane and the background.
 */
#include "platform/render/world_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Cameras are sorted by rising depth, not by the order of creation: near at -1, the kept one at
// its default, far at 2.
TEST(WorldPass, TheActiveCamerasOfTheRootsComeByDepthAndAnEmptyWorldDrawsNothing) {
  test::TestEngine t;
  Camera *far = nullptr, *near = nullptr, *off = nullptr, *nested = nullptr;
  t.Load([&](Scene& scene) {
    far = &scene.CreateObject("far").AddComponent<Camera>();
    far->depth = 2;
    near = &scene.CreateObject("near").AddComponent<Camera>();
    near->depth = -1;
    off = &scene.CreateObject("off").AddComponent<Camera>();
    off->enabled = false;
    nested = &scene.CreateObject("holder").AddChild("nested").AddComponent<Camera>();
  });
  // Moved out of the loaded scene by DontDestroyOnLoad, yet its camera must still be found and
  // sorted in among those of the scene.
  GameObject& kept = SceneManager::GetActiveScene()->CreateObject("kept");
  Camera& keptCamera = kept.AddComponent<Camera>();
  SceneManager::DontDestroyOnLoad(kept);
  EXPECT_EQ(WorldPass::Cameras(), (std::vector<Camera*>{near, &keptCamera, far}))
      << "a disabled camera and one below a root make no world";
  far->gameObject().SetActive(false);
  EXPECT_EQ(WorldPass::Cameras(), (std::vector<Camera*>{near, &keptCamera}));

  DrawList list;
  // Two cameras are active here, but with nothing to show and no background set they add no
  // command.
  WorldPass().Build(list);
  EXPECT_TRUE(list.empty());
}

// A camera at the origin looking along +z with a field of view of 90 degrees: a point at depth d
// and height h lands 960 * h / d above the canvas's centre.
struct WorldPassTest : ::testing::Test {
  test::TestEngine t;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  DrawList list;
  WorldPass pass;

  // Runs before each test, so scene and camera are set by the time Place or a test body uses them.
  // The near clip of 1 is what the floor test measures its cut against.
  void SetUp() override {
    scene = &t.Load([&](Scene& s) {
      camera = &s.CreateObject("camera").AddComponent<Camera>();
      camera->fieldOfView = 90;
      camera->nearClip = 1;
    });
  }
  // Returns the renderer so that a test can still change its lighting, layer or object after
  // placing it.
  MeshRenderer& Place(const std::string& name, Mesh mesh, Vec3 at, Vec3 euler = {}, Color color = Color::White()) {
    GameObject& o = scene->CreateObject(name);
    o.transform.position = at;
    o.transform.SetEulerAngles(euler);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(std::move(mesh));
    r.color = color;
    return r;
  }
  // The pointers lead into the commands of the shared list, so they hold until the next call,
  // which clears and refills it.
  std::vector<const DrawMesh*> Meshes() {
    list.Clear();
    pass.Build(list);
    std::vector<const DrawMesh*> meshes;
    for (const auto& c : list.commands())
      if (auto* m = std::get_if<DrawMesh>(&c)) meshes.push_back(m);
    return meshes;
  }
  // Copies the vertices out, so unlike the result of Meshes they stay valid after a later build.
  std::vector<MeshVertex> Vertices() {
    std::vector<MeshVertex> all;
    for (const DrawMesh* m : Meshes()) all.insert(all.end(), m->vertices.begin(), m->vertices.end());
    return all;
  }
};

TEST_F(WorldPassTest, AMeshShowsTheFacesTurnedToTheCameraWhereTheCameraSeesThem) {
  // A unit cube straight ahead at depth 10: only its near face (at depth 9.5) is seen.
  MeshRenderer& cube = Place("cube", Mesh::Box({1, 1, 1}, Color::White()), {0, 0, 10});
  cube.lit = false;
  auto vertices = Vertices();
  // One square face is two triangles, 6 vertices. The five faces turned away or seen edge on add
  // none.
  ASSERT_EQ(vertices.size(), 6u);
  for (const MeshVertex& v : vertices) {
    EXPECT_NEAR(v.depth, 9.5f, 1e-4);
    // The corner lies 0.5 from the axis at depth 9.5, about 50.5 pixels from the centre. Dividing
    // by the cube's own depth of 10 would give 48.
    EXPECT_NEAR(std::abs(v.position.x - 540), 960 * 0.5f / 9.5f, 1e-2);
    EXPECT_NEAR(std::abs(v.position.y - 960), 960 * 0.5f / 9.5f, 1e-2);
    EXPECT_EQ(v.color, Color::White());
  }
  cube.gameObject().transform.SetEulerAngles({0, 45, 0});  // an edge towards the camera: two faces
  EXPECT_EQ(Vertices().size(), 12u);
  camera->transform().SetEulerAngles({0, 180, 0});  // looking away
  EXPECT_TRUE(Vertices().empty());
}

TEST_F(WorldPassTest, WhatTheViewCannotShowIsLeftOut) {
  MeshRenderer& cube = Place("cube", Mesh::Box({1, 1, 1}, Color::White()), {0, 0, 10});
  struct Case {
    const char* name;
    Vec3 at;
    bool shown;
  };
  // At depth 10 the view reaches 10 * 540 / 960 = 5.625 to either side. The cube at -5.5 spans -6
  // to -5, so it crosses the left edge and has to be kept although part of it is outside.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, true},          {"behind", {0, 0, -10}, false},
      {"far to the right", {30, 0, 10}, false}, {"just inside the left edge", {-5.5f, 0, 10}, true},
      {"far above", {0, 40, 10}, false},    {"beyond the far plane", {0, 0, 2000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cube.gameObject().transform.position = c.at;
    EXPECT_EQ(!Vertices().empty(), c.shown);
  }
  // The last row left the cube beyond the far plane. Back in view, it can vanish just because of
  // the switch under test, and for the same reason the renderer is enabled again before the object
  // is made inactive.
  cube.gameObject().transform.position = {0, 0, 10};
  cube.enabled = false;
  EXPECT_TRUE(Vertices().empty()) << "a disabled renderer";
  cube.enabled = true;
  cube.gameObject().SetActive(false);
  EXPECT_TRUE(Vertices().empty()) << "an inactive object";
  // The cube stays inactive from here on, so any vertex found would come from the mesh below the
  // canvas.
  GameObject& ui = scene->CreateObject("canvas");
  ui.AddComponent<Canvas>();
  ui.AddChild("mesh").AddComponent<MeshRenderer>().mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}, Color::White()));
  ui.children()[0]->transform.position = {0, 0, 10};
  EXPECT_TRUE(Vertices().empty()) << "a canvas is no part of the world";
}

TEST_F(WorldPassTest, FacesAreShadedByHowTheyTurnToTheLight) {
  // A square facing the camera; the light shines along the view, so straight onto it.
  Mesh square;
  // The corners run clockwise as the camera sees them, which makes this the front; in the opposite
  // order the face would count as turned away and be left out.
  square.AddFace({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, Color{0.8f, 0.6f, 0.4f, 1});
  square.RecalculateBounds();
  Place("square", square, {0, 0, 10});
  Light& light = scene->CreateObject("light").AddComponent<Light>();
  light.ambient = 0.25f;
  struct Case {
    const char* name;
    Vec3 lightEuler;
    float shade;
  };
  // The shade is the ambient part plus the rest times the cosine of the angle: at sixty degrees
  // 0.25 + 0.75 * 0.5 = 0.625, which takes red from 0.8 to 0.5. From behind the cosine is -1 but
  // counts as 0, so the ambient 0.25 is the floor.
  const Case cases[] = {
      {"head on", {0, 0, 0}, 1},
      {"from the side", {0, 90, 0}, 0.25f},
      {"at sixty degrees", {0, 60, 0}, 0.25f + 0.75f * 0.5f},
      {"from behind it", {0, 180, 0}, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    light.transform().SetEulerAngles(c.lightEuler);
    auto vertices = Vertices();
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_NEAR(vertices[0].color.r, 0.8f * c.shade, 1e-4);
    EXPECT_NEAR(vertices[0].color.b, 0.4f * c.shade, 1e-4);
    // Shading darkens the colour and leaves alpha alone, or faces in shadow would turn
    // see-through.
    EXPECT_EQ(vertices[0].color.a, 1);
  }
}

TEST_F(WorldPassTest, LayersComeFirstThenTheFartherTrianglesAndTexturesSplitTheRuns) {
  Mesh square;
  square.AddFace({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, Color::White());
  square.RecalculateBounds();
  // Unlit, so the colours arrive unchanged and tell the squares apart in the output.
  Place("near", square, {0, 0, 5}, {}, Color{1, 0, 0, 1}).lit = false;
  Place("far", square, {0, 0, 20}, {}, Color{0, 1, 0, 1}).lit = false;
  MeshRenderer& ground = Place("ground", square, {0, 0, 3}, {}, Color{0, 0, 1, 1});
  ground.lit = false;
  // At depth 3 the ground is the nearest of the three, so by distance it would come last; the
  // lower layer puts it first.
  ground.layer = 0;
  auto meshes = Meshes();
  ASSERT_EQ(meshes.size(), 2u) << "the ground's layer, then the others";
  EXPECT_EQ(meshes[0]->vertices[0].color, (Color{0, 0, 1, 1}));
  // Both squares share one run, being of the same layer and without a texture: vertices 0 to 5 are
  // the far one, 6 to 11 the near one.
  ASSERT_EQ(meshes[1]->vertices.size(), 12u);
  EXPECT_EQ(meshes[1]->vertices[0].color, (Color{0, 1, 0, 1})) << "the farther first";
  EXPECT_EQ(meshes[1]->vertices[6].color, (Color{1, 0, 0, 1}));

  GameObject& hero = scene->CreateObject("hero");
  hero.transform.position = {0, 0, 10};
  auto& picture = hero.AddComponent<SpriteRenderer>();
  picture.sprite = Sprite::FromFile("Pictures/logo.png");
  // Building again empties the list, so the earlier pointers are replaced before anything is read
  // through them.
  meshes = Meshes();
  ASSERT_EQ(meshes.size(), 4u) << "the picture at depth 10 parts the squares at 20 and 5";
  // The command carries the address of the component's own sprite, not of a copy.
  EXPECT_EQ(meshes[2]->texture, &picture.sprite);
  EXPECT_EQ(meshes[1]->texture, nullptr);
  EXPECT_EQ(meshes[3]->texture, nullptr);
}

TEST_F(WorldPassTest, BillboardsStandUprightFacingTheCameraAndQuadsTurnWithTheirObject) {
  GameObject& hero = scene->CreateObject("hero");
  hero.transform.position = {0, -2, 10};
  // A billboard has to ignore this turn; the equal depths and straight edges below would fail if
  // it followed the object.
  hero.transform.SetEulerAngles({0, 70, 20});
  hero.transform.scale = {2, 2, 2};
  auto& picture = hero.AddComponent<SpriteRenderer>();
  picture.sprite = Sprite::FromFile("Pictures/logo.png");
  picture.size = {1, 1.5f};  // standing on its bottom middle
  auto vertices = Vertices();
  ASSERT_EQ(vertices.size(), 6u);
  // Start beyond any canvas position, so that the first vertex replaces all four.
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (const MeshVertex& v : vertices) {
    EXPECT_NEAR(v.depth, 10, 1e-4);
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
    EXPECT_NEAR(v.uv.x, v.position.x < 540 ? 0 : 1, 1e-6);
    // The picture spans y from 864 to 1152, so the line at 1056 parts its top corners from its
    // bottom ones.
    EXPECT_NEAR(v.uv.y, v.position.y < 960 + 96 ? 0 : 1, 1e-6) << "the picture's top is up";
  }
  // At depth 10 a unit is 96 pixels. Scaled by 2 the picture is 2 wide and 3 high, which gives 96
  // to either side, a foot 2 * 96 = 192 below the centre and a top 288 above the foot.
  EXPECT_NEAR(left, 540 - 96, 1e-2);
  EXPECT_NEAR(right, 540 + 96, 1e-2);
  EXPECT_NEAR(bottom, 960 + 192, 1e-2) << "its foot at the object's place";
  EXPECT_NEAR(top, 960 + 192 - 288, 1e-2);

  // Without the billboard the quad follows its object, so after a quarter turn its width runs
  // along the view and all corners fall on x = 540. It is still drawn, with 6 vertices.
  picture.billboard = false;
  hero.transform.SetEulerAngles({0, 90, 0});  // edge on
  vertices = Vertices();
  ASSERT_EQ(vertices.size(), 6u);
  for (const MeshVertex& v : vertices) EXPECT_NEAR(v.position.x, 540, 1e-2) << "a flat quad seen edge on";
}

TEST_F(WorldPassTest, TheNearPlaneCutsWhatReachesBehindTheCamera) {
  // A floor below the eye reaching from behind the camera to depth 10.
  Mesh floor = Mesh::Quad(20, Color::White());
  Place("floor", floor, {0, -1, 0}).lit = false;
  auto vertices = Vertices();
  ASSERT_FALSE(vertices.empty());
  // Cutting a triangle can leave a shape of four corners, which has to come out as whole triangles
  // again.
  ASSERT_EQ(vertices.size() % 3, 0u);
  float nearest = 1e9f;
  for (const MeshVertex& v : vertices) {
    EXPECT_GE(v.depth, 1 - 1e-4f);
    nearest = std::min(nearest, v.depth);
    EXPECT_LE(v.depth, 10 + 1e-4f);
  }
  // The bounds in the loop would also hold if crossing triangles were dropped altogether; a vertex
  // at depth 1 shows they were cut instead.
  EXPECT_NEAR(nearest, 1, 1e-4) << "cut exactly at the near plane";
}

TEST_F(WorldPassTest, TheBackgroundComesBeforeTheWorld) {
  camera->backgroundColor = Color{0.2f, 0.4f, 0.9f, 1};
  camera->background = Sprite::FromFile("Pictures/logo.png");
  Place("cube", Mesh::Box({1, 1, 1}, Color::White()), {0, 0, 10});
  // Builds the list directly, since Meshes passes over the quads that the background is made of.
  list.Clear();
  pass.Build(list);
  // The colour, the picture and at least one mesh; stopping here keeps the indexing below within
  // the list.
  ASSERT_GE(list.commands().size(), 3u);
  const auto* fill = std::get_if<DrawQuad>(&list.commands()[0]);
  const auto* picture = std::get_if<DrawQuad>(&list.commands()[1]);
  ASSERT_TRUE(fill && picture) << "the colour, then the picture";
  EXPECT_EQ(fill->color, *camera->backgroundColor);
  EXPECT_EQ(fill->rect, (Rect{0, 0, 1080, 1920}));
  EXPECT_EQ(picture->sprite, &camera->background);
  EXPECT_TRUE(std::holds_alternative<DrawMesh>(list.commands().back()));
}

}  // namespace
}  // namespace vz
