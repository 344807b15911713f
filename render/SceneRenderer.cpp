#include "render/SceneRenderer.h"

#include "engine/graphics/Camera.h"
#include "render/GlProgram.h"
#include "render/GroundMesh.h"
#include "render/LitShading.h"
#include "render/SceneShaders.h"
#include "render/models/ModelRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {
constexpr Color kNoCameraClear{0.08f, 0.09f, 0.1f, 1};
// Beyond this many fog distances nothing shows through the fog.
constexpr float kFogOpaque = 2.2f;
constexpr float kOpaque = 0.995f; // alpha from which a model hides what is behind it

Mat4 viewProjectionOf(const engine::Camera& camera) {
    return camera.projectionMatrix() * camera.viewMatrix();
}
} // namespace

SceneRenderer::SceneRenderer()
    : models_(std::make_unique<GlProgram>(shaders::modelVertex().c_str(),
                                          litFragment(shaders::kModelFragmentBody).c_str())),
      skinnedModels_(std::make_unique<models::ModelRenderer>()) {
    for (int shape = 0; shape < SceneDrawList::kMeshes; ++shape)
        meshes_[std::size_t(shape)] = InstancedMesh::make(shapeMesh(engine::ModelShape(shape)));
}

SceneRenderer::~SceneRenderer() {
    for (InstancedMesh& m : meshes_)
        m.free();
    for (FieldMesh& f : fields_)
        f.mesh.free();
}

// Height fields are built once per collider; grounds that went away free their meshes. A plane
// is the unit plane mesh.
const InstancedMesh& SceneRenderer::groundMesh(const engine::GroundCollider& g) {
    if (!g.isHeightField()) return meshes_[std::size_t(engine::ModelShape::Plane)];
    std::erase_if(fields_, [](FieldMesh& f) {
        if (f.ground) return false;
        f.mesh.free();
        return true;
    });
    auto* ground = const_cast<engine::GroundCollider*>(&g);
    for (FieldMesh& f : fields_)
        if (f.ground.get() == ground && f.samples == g.heights.size()) return f.mesh;
    fields_.push_back({ground, g.heights.size(), InstancedMesh::make(heightFieldMesh(g))});
    return fields_.back().mesh;
}

void SceneRenderer::gather(engine::World& world, const engine::Camera& camera,
                           float pixelsPerMetre) {
    Vec3 eye = camera.object().position();
    light_ = SceneLight::of(world, camera);
    drawList_.collect(world, eye, camera.farClip, pixelsPerMetre);
    for (int shape = 0; shape < SceneDrawList::kMeshes; ++shape) // the plants' come after
        objectPieces_[std::size_t(shape)] = drawList_.instances(engine::ModelShape(shape)).size();
    vegetation_.collect(world, camera, std::min(camera.farClip, kFogOpaque * light_.fogDistance),
                        drawList_);
    for (const NamedModelInstance& plant : vegetation_.namedModels())
        drawList_.addModel(world, plant.model, plant.transform, plant.tint);
    shadow_ =
        light_.shadows ? fitShadow(camera, light_.towardSun, light_.shadowDistance) : ShadowView{};
}

void SceneRenderer::track(engine::World& world) {
    if (engine::Camera* camera = engine::Camera::active(world)) {
        gather(world, *camera, 600);
        terrain_.prepare(drawList_.grounds(), true); // a frame not shown can take it all
    }
}

void SceneRenderer::draw(engine::World& world, int width, int height,
                         std::optional<LensView> lens) {
    glViewport(0, 0, width, height);
    float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    // Every camera gets the window's shape, so rays the game casts through one match the view.
    for (engine::Camera* c : world.findAll<engine::Camera>(true))
        c->setAspect(aspect);
    engine::Camera* camera = engine::Camera::active(world);
    if (!camera) {
        glClearColor(kNoCameraClear.r, kNoCameraClear.g, kNoCameraClear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    float pixelsPerMetre = float(height) / (2 * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
    gather(world, *camera, pixelsPerMetre);
    if (shadow_.on) drawShadows(world);
    if (lens) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(lens->box.x, lens->box.y, lens->box.width, lens->box.height);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    if (lens) lensMask_.draw(*lens, width, height);
    Mat4 viewProjection = viewProjectionOf(*camera);
    Vec3 eye = camera->object().position();
    // Opaque models, then the ground they hide, then the sky only where nothing stands (most of
    // the screen is covered, and its pixels are never shaded twice), then what the sky shows
    // through: smoke, blood.
    drawModels(viewProjection, eye, false);
    drawSkinned(viewProjection, eye);
    // A software renderer starts on a frame's pixels only once they are flushed: its threads
    // shade the models while this one still sends the ground and the sky.
    glFlush();
    drawTerrain(viewProjection, eye);
    sky_.draw(viewProjection, eye, light_);
    drawModels(viewProjection, eye, true);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

// Every model may cast, those made from data too; the ground only receives. The plants and
// the models at rest go into the kept still map when it is redrawn; the pieces of objects'
// models (a vehicle, a carcass) and the posed models are drawn every frame.
void SceneRenderer::drawShadows(engine::World& world) {
    shadowMap_.begin(shadow_, StillCasters::key(world, drawList_));
    if (shadowMap_.redrawingStill()) {
        stillCasters_.gather(world, vegetation_, drawList_, shadow_);
        const SceneDrawList& still = stillCasters_.list();
        for (int shape = 0; shape < SceneDrawList::kMeshes; ++shape)
            shadowMap_.drawCasters(meshes_[std::size_t(shape)],
                                   still.instances(engine::ModelShape(shape)), true);
        skinnedModels_->drawCasters(still.skinned(), shadowMap_);
    }
    shadowMap_.moving();
    for (int shape = 0; shape < SceneDrawList::kMeshes; ++shape)
        shadowMap_.drawCasters(meshes_[std::size_t(shape)],
                               std::span(drawList_.instances(engine::ModelShape(shape)))
                                   .first(objectPieces_[std::size_t(shape)]),
                               false);
    skinnedModels_->drawCasters(drawList_.skinned(), shadowMap_);
    shadowMap_.end();
}

void SceneRenderer::drawModels(const Mat4& viewProjection, Vec3 eye, bool translucent) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Blending reads back every pixel it writes: only the translucent pieces pay for it (the
    // skinned models that follow the opaque ones are opaque too).
    if (translucent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    models_->use();
    glUniformMatrix4fv(models_->uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    applyLight(*models_, light_, shadow_, shadowMap_.texture(), eye);
    glDepthMask(translucent ? GL_FALSE : GL_TRUE);
    for (int shape = 0; shape < SceneDrawList::kMeshes; ++shape) {
        part_.clear();
        for (const ModelInstance& m : drawList_.instances(engine::ModelShape(shape)))
            if ((m.color.a < kOpaque) == translucent) part_.push_back(m);
        meshes_[std::size_t(shape)].draw(part_);
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawSkinned(const Mat4& viewProjection, Vec3 eye) {
    const GlProgram& skinned = skinnedModels_->program();
    skinned.use();
    glUniformMatrix4fv(skinned.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    applyLight(skinned, light_, shadow_, shadowMap_.texture(), eye);
    skinnedModels_->draw(drawList_.skinned(), skinnedModels_->uniformsOf(skinned), viewProjection);
}

// After the models, so that the ground they hide is never shaded.
void SceneRenderer::drawTerrain(const Mat4& viewProjection, Vec3 eye) {
    glDisable(GL_BLEND);
    terrain_.prepare(drawList_.grounds());
    terrain_.begin(viewProjection, eye, light_, shadow_, shadowMap_.texture());
    for (const GroundInstance& g : drawList_.grounds())
        terrain_.draw(groundMesh(*g.ground), g);
}

} // namespace render
