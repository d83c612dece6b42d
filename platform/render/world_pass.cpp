/*
 * Draws the worlds of the loaded scenes into the draw list, one camera after another. For each,
 * DrawWorld adds the background, prepares the View and has Collect walk the scene; AddMesh and
 * AddSprite turn what they find into triangles in view space, which AddViewTriangle cuts at the
 * near plane and projects into triangles_. These are sorted back to front and joined into DrawMesh
 * commands. The list points at sprites inside cameras and renderers, so these must stay in place
 * until it is drawn.
 */
#include "platform/render/world_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace vz {
namespace {

constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
// Without a light in the scene: from above, a little from the left and from behind the viewer.
constexpr Vec3 kDefaultLight{0.3f, -1, 0.5f};

// Searches depth first, an object before its children. An inactive object hides everything below
// it, while a disabled light only passes the search on to the children.
const Light* FindLight(const GameObject& object) {
  if (!object.activeSelf()) return nullptr;
  if (auto* light = object.GetComponent<Light>(); light && light->enabled) return light;
  for (const auto& child : object.children())
    if (const Light* light = FindLight(*child)) return light;
  return nullptr;
}

Color Shaded(Color c, float shade) { return {c.r * shade, c.g * shade, c.b * shade, c.a}; }

struct ClipCorner {
  Vec3 at;
  Color color;
  Vec2 uv;
};

// The corners must lie on different sides of the near plane, so that their depths differ and the
// division holds. With depths 0.1 and 0.5 and the plane at 0.3, t is 0.2 / 0.4 = 0.5.
ClipCorner Between(const ClipCorner& a, const ClipCorner& b, float nearClip) {
  float t = (nearClip - a.at.z) / (b.at.z - a.at.z);
  return {a.at + (b.at - a.at) * t, Color::Lerp(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

}  // namespace

void WorldPass::Build(DrawList& list) {
  for (Camera* camera : Cameras()) DrawWorld(*camera, list);
}

std::vector<Camera*> WorldPass::Cameras() {
  std::vector<Camera*> cameras;
  Engine* engine = Service<Engine>::Get();
  if (!engine) return cameras;
  for (Scene* scene : engine->LoadedScenes())
    for (const auto& root : scene->roots())
      if (auto* camera = root->GetComponent<Camera>(); camera && camera->isActiveAndEnabled()) cameras.push_back(camera);
  // Stable, so cameras of equal depth keep the order of their scenes and roots.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void WorldPass::DrawWorld(const Camera& camera, DrawList& list) {
  list.SetClip(std::nullopt);
  Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  if (camera.backgroundColor) {
    DrawQuad fill;
    fill.rect = canvas;
    fill.color = *camera.backgroundColor;
    list.Add(fill);
  }
  if (!camera.background.Empty()) {
    DrawQuad picture;
    picture.rect = canvas;
    picture.sprite = &camera.background;
    list.Add(picture);
  }

  View view;
  view.worldToView = camera.WorldToView();
  view.focal = camera.Focal();
  view.nearClip = camera.nearClip;
  view.farClip = camera.farClip;
  // The slopes of the view's edges, for OutsideView: a focal of 1663 gives about 0.325 sideways
  // and 0.577 upwards.
  view.tanHalfWidth = (kCanvasWidth / 2) / view.focal;
  view.tanHalfHeight = (kCanvasHeight / 2) / view.focal;
  const Scene* scene = camera.gameObject().scene();
  // Comes after the background, which a camera without a scene therefore still shows.
  if (!scene) return;
  const Light* light = nullptr;
  for (const auto& root : scene->roots())
    if (!light && !root->GetComponent<Canvas>()) light = FindLight(*root);
  Vec3 travel = light ? light->gameObject().WorldRotation() * Vec3::Forward() : kDefaultLight;
  // Brought into view space once, because AddMesh compares it with normals worked out there.
  view.lightDirection = view.worldToView.MultiplyVector(travel).Normalized();
  if (light) {
    view.ambient = light->ambient;
    view.intensity = light->intensity;
  }

  triangles_.clear();
  for (const auto& root : scene->roots())
    if (!root->GetComponent<Canvas>()) Collect(*root, Matrix4x4::Identity(), view);

  // Sorting indices spares moving whole triangles about.
  order_.resize(triangles_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Triangle &ta = triangles_[a], &tb = triangles_[b];
    // The sum over three corners sorts as their average would: within a layer, a triangle with a
    // sum of 9 is drawn before one with 6.
    return ta.layer != tb.layer ? ta.layer < tb.layer : ta.depthSum > tb.depthSum;
  });
  DrawMesh run;
  int runLayer = 0;
  for (std::uint32_t index : order_) {
    const Triangle& t = triangles_[index];
    // A command carries one texture, so a change of texture or layer ends the run. Only neighbours
    // in the sorted order are joined; gathering all triangles of a texture would break back to
    // front.
    if (!run.vertices.empty() && (t.texture != run.texture || t.layer != runLayer)) {
      list.Add(std::move(run));
      run = DrawMesh{};
    }
    run.texture = t.texture;
    runLayer = t.layer;
    run.vertices.insert(run.vertices.end(), std::begin(t.corners), std::end(t.corners));
  }
  if (!run.vertices.empty()) list.Add(std::move(run));
}

void WorldPass::Collect(const GameObject& object, const Matrix4x4& parent, const View& view) {
  // An inactive object takes its whole subtree out of the picture; a disabled component below
  // takes out only itself.
  if (!object.activeSelf()) return;
  Matrix4x4 placement = parent * object.transform.LocalMatrix();
  for (const auto& component : object.components()) {
    if (!component->enabled) continue;
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get()))
      AddMesh(*mesh, placement, view);
    else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get()))
      AddSprite(*sprite, placement, view);
  }
  for (const auto& child : object.children()) Collect(*child, placement, view);
}

bool WorldPass::OutsideView(Vec3 c, float r, const View& view) const {
  if (c.z + r < view.nearClip || c.z - r > view.farClip) return true;
  // Distances to the four side planes of the view.
  float kw = std::sqrt(1 + view.tanHalfWidth * view.tanHalfWidth);
  float kh = std::sqrt(1 + view.tanHalfHeight * view.tanHalfHeight);
  // The distance to a side plane is (|x| - z * tan) / sqrt(1 + tan * tan); scaling the radius by
  // the root instead avoids the division. With a tangent of 0.75 the root is 1.25, so a ball of
  // radius 1 at depth 4 is out once |x| passes 3 + 1.25.
  return (std::abs(c.x) - c.z * view.tanHalfWidth) > r * kw || (std::abs(c.y) - c.z * view.tanHalfHeight) > r * kh;
}

void WorldPass::AddMesh(const MeshRenderer& renderer, const Matrix4x4& placement, const View& view) {
  if (!renderer.mesh) return;
  const Mesh& mesh = *renderer.mesh;
  Matrix4x4 toView = view.worldToView * placement;
  Vec3 centre = toView.MultiplyPoint(mesh.boundsCenter);
  // The largest scale is taken so that the ball still holds every vertex when the axes are scaled
  // unevenly.
  if (OutsideView(centre, mesh.boundsRadius * toView.MaxScale(), view)) return;
  viewVertices_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) viewVertices_[i] = toView.MultiplyPoint(mesh.vertices[i]);
  const Sprite* texture = renderer.texture.Empty() ? nullptr : &renderer.texture;
  const bool withUv = mesh.uv.size() == mesh.vertices.size();
  // Counts in whole triples, so one or two indices left at the end are ignored.
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    int i0 = mesh.triangles[t], i1 = mesh.triangles[t + 1], i2 = mesh.triangles[t + 2];
    const Vec3 at[3] = {viewVertices_[i0], viewVertices_[i1], viewVertices_[i2]};
    // Corners clockwise from outside: the cross product points out of the face, towards a viewer
    // who sees it, so a face whose normal leans away from the eye is its back.
    Vec3 normal = Vec3::Cross(at[1] - at[0], at[2] - at[0]);
    // The eye is the origin of view space, so a corner's position is also the direction of sight
    // to it. Edge-on triangles and those without area give 0 and count as backs.
    bool back = Vec3::Dot(normal, at[0]) >= 0;
    if (back && !renderer.doubleSided) continue;
    float shade = 1;
    if (renderer.lit) {
      // A back that is drawn is lit as the side the viewer sees, hence the turned normal.
      Vec3 n = (back ? -normal : normal).Normalized();
      float facing = std::max(0.0f, -Vec3::Dot(n, view.lightDirection));
      // With an ambient of 0.4, an intensity of 1 and a facing of 0.5 this gives 0.4 + 0.6 * 0.5 =
      // 0.7. The cap keeps a strong light from going beyond the full colour.
      shade = std::min(1.0f, view.ambient + (1 - view.ambient) * view.intensity * facing);
    }
    auto colour = [&](int i) {
      Color c = i < static_cast<int>(mesh.colors.size()) ? mesh.colors[i] * renderer.color : renderer.color;
      return Shaded(c, shade);
    };
    const Color colors[3] = {colour(i0), colour(i1), colour(i2)};
    const Vec2 uv[3] = {withUv ? mesh.uv[i0] : Vec2{}, withUv ? mesh.uv[i1] : Vec2{}, withUv ? mesh.uv[i2] : Vec2{}};
    AddViewTriangle(at, colors, uv, texture, renderer.layer, view);
  }
}

void WorldPass::AddSprite(const SpriteRenderer& renderer, const Matrix4x4& placement, const View& view) {
  if (renderer.sprite.Empty()) return;
  // The pivot becomes the local origin: a width of 2 with a pivot of 0.5 runs from -1 to 1.
  float left = -renderer.pivot.x * renderer.size.x, right = (1 - renderer.pivot.x) * renderer.size.x;
  float bottom = -renderer.pivot.y * renderer.size.y, top = (1 - renderer.pivot.y) * renderer.size.y;
  Vec3 corners[4];  // top left, top right, bottom right, bottom left
  if (renderer.billboard) {
    // Upright and square to the view: the object's place, and its scale, but not its turn.
    Vec3 centre = view.worldToView.MultiplyPoint(placement.Position());
    // The first two columns are the object's x and y axes with its parents' placement included;
    // their lengths are the scales, which turning does not change.
    Vec3 sx{placement.m[0][0], placement.m[1][0], placement.m[2][0]};
    Vec3 sy{placement.m[0][1], placement.m[1][1], placement.m[2][1]};
    float kx = sx.Length(), ky = sy.Length();
    corners[0] = centre + Vec3{left * kx, top * ky, 0};
    corners[1] = centre + Vec3{right * kx, top * ky, 0};
    corners[2] = centre + Vec3{right * kx, bottom * ky, 0};
    corners[3] = centre + Vec3{left * kx, bottom * ky, 0};
  } else {
    Matrix4x4 toView = view.worldToView * placement;
    corners[0] = toView.MultiplyPoint({left, top, 0});
    corners[1] = toView.MultiplyPoint({right, top, 0});
    corners[2] = toView.MultiplyPoint({right, bottom, 0});
    corners[3] = toView.MultiplyPoint({left, bottom, 0});
  }
  Vec3 mid = (corners[0] + corners[2]) * 0.5f;
  // Half the diagonal around the middle makes a ball that holds the whole rectangle.
  if (OutsideView(mid, Vec3::Distance(corners[0], corners[2]) / 2, view)) return;
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Color c[3] = {renderer.color, renderer.color, renderer.color};
  const Vec3 first[3] = {corners[0], corners[1], corners[2]}, second[3] = {corners[0], corners[2], corners[3]};
  const Vec2 firstUv[3] = {uv[0], uv[1], uv[2]}, secondUv[3] = {uv[0], uv[2], uv[3]};
  // There is no test for the back and no shading here, so a flat sprite shows from both sides in
  // its own colour.
  AddViewTriangle(first, c, firstUv, &renderer.sprite, renderer.layer, view);
  AddViewTriangle(second, c, secondUv, &renderer.sprite, renderer.layer, view);
}

void WorldPass::AddViewTriangle(const Vec3 (&at)[3], const Color (&colors)[3], const Vec2 (&uv)[3],
                                const Sprite* texture, int layer, const View& view) {
  ClipCorner in[3] = {{at[0], colors[0], uv[0]}, {at[1], colors[1], uv[1]}, {at[2], colors[2], uv[2]}};
  // One plane cuts a triangle into at most four corners.
  ClipCorner out[4];
  int count = 0;
  // Keeps the part in front of the near plane: a triangle, or a quadrilateral cut in two.
  for (int i = 0; i < 3; ++i) {
    const ClipCorner &a = in[i], &b = in[(i + 1) % 3];
    bool aIn = a.at.z >= view.nearClip, bIn = b.at.z >= view.nearClip;
    if (aIn) out[count++] = a;
    // Added after a and before the next corner, so the outline stays in order. One corner behind
    // the plane leaves four corners and two triangles, two behind leave one triangle, and three
    // behind leave none.
    if (aIn != bIn) out[count++] = Between(a, b, view.nearClip);
  }
  // Nothing is cut at the far plane: a shape that reaches across it is drawn whole, as OutsideView
  // drops only what lies entirely beyond.
  for (int k = 1; k + 1 < count; ++k) {
    Triangle t;
    const ClipCorner* fan[3] = {&out[0], &out[k], &out[k + 1]};
    for (int i = 0; i < 3; ++i) {
      t.corners[i] = {Camera::ToCanvas(fan[i]->at, view.focal), fan[i]->at.z, fan[i]->color, fan[i]->uv};
      t.depthSum += fan[i]->at.z;
    }
    t.texture = texture;
    t.layer = layer;
    triangles_.push_back(t);
  }
}

}  // namespace vz
