#include "render/SceneRenderer.h"

#include "engine/graphics/Camera.h"
#include "render/GlProgram.h"
#include "render/GroundMesh.h"
#include "render/SceneShaders.h"
#include "render/SkyColors.h"
#include "render/models/ModelRenderer.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {
constexpr GLuint kInstanceMatrix = 2; // locations 2..5, one column each
constexpr GLuint kInstanceColor = 6;
constexpr Color kNoCameraClear{0.08f, 0.09f, 0.1f, 1};

void setColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

void* at(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}
} // namespace

Vec3 towardSun() {
    return glm::normalize(Vec3(-0.35f, 0.8f, -0.45f));
}

SceneRenderer::SceneRenderer()
    : sky_(std::make_unique<GlProgram>(shaders::kSkyVertex, shaders::kSkyFragment)),
      models_(std::make_unique<GlProgram>(shaders::kModelVertex, shaders::kModelFragment)),
      skinnedModels_(std::make_unique<models::ModelRenderer>()) {
    glGenVertexArrays(1, &skyVao_);
    for (int shape = 0; shape < SceneDrawList::kMeshes; ++shape)
        meshes_[std::size_t(shape)] = makeMesh(shapeMesh(engine::ModelShape(shape)));
}

SceneRenderer::~SceneRenderer() {
    for (MeshBuffers& m : meshes_)
        freeMesh(m);
    for (FieldMesh& f : fields_)
        freeMesh(f.mesh);
    glDeleteVertexArrays(1, &skyVao_);
}

SceneRenderer::MeshBuffers SceneRenderer::makeMesh(const std::vector<MeshVertex>& vertices) {
    MeshBuffers m;
    m.vertexCount = GLsizei(vertices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.instances);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          at(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceMatrix + column);
        glVertexAttribPointer(
            kInstanceMatrix + column, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
            at(offsetof(ModelInstance, transform) + column * sizeof(engine::Vec4)));
        glVertexAttribDivisor(kInstanceMatrix + column, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                          at(offsetof(ModelInstance, color)));
    glVertexAttribDivisor(kInstanceColor, 1);
    glBindVertexArray(0);
    return m;
}

void SceneRenderer::freeMesh(MeshBuffers& m) {
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.instances);
    glDeleteVertexArrays(1, &m.vao);
    m = {};
}

void SceneRenderer::drawInstances(const MeshBuffers& m, const std::vector<ModelInstance>& list) {
    if (list.empty() || m.vertexCount == 0) return;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(ModelInstance)), list.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertexCount, GLsizei(list.size()));
}

// Height fields are built once per collider; grounds that went away free their meshes.
const SceneRenderer::MeshBuffers& SceneRenderer::fieldMesh(const engine::GroundCollider& g) {
    std::erase_if(fields_, [](FieldMesh& f) {
        if (f.ground) return false;
        freeMesh(f.mesh);
        return true;
    });
    auto* ground = const_cast<engine::GroundCollider*>(&g);
    for (FieldMesh& f : fields_)
        if (f.ground.get() == ground && f.samples == g.heights.size()) return f.mesh;
    fields_.push_back({ground, g.heights.size(), makeMesh(heightFieldMesh(g))});
    return fields_.back().mesh;
}

void SceneRenderer::track(engine::World& world) {
    engine::Camera* camera = engine::Camera::active(world);
    if (camera) drawList_.collect(world, camera->object().position(), camera->farClip);
}

void SceneRenderer::draw(engine::World& world, int width, int height) {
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
    glClear(GL_DEPTH_BUFFER_BIT);
    Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    Vec3 eye = camera->object().position();
    drawSky(viewProjection, eye, camera->clearColor);
    float pixelsPerMetre = float(height) / (2 * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
    drawList_.collect(world, eye, camera->farClip, pixelsPerMetre);
    drawModels(viewProjection, eye, camera->farClip, SkyColors::from(camera->clearColor).horizon);
}

void SceneRenderer::drawSky(const Mat4& viewProjection, Vec3 eye, Color clear) {
    SkyColors sky = SkyColors::from(clear);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    sky_->use();
    glUniformMatrix4fv(sky_->uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(sky_->uniform("uCamera"), 1, glm::value_ptr(eye));
    setColor3(sky_->uniform("uZenith"), sky.zenith);
    setColor3(sky_->uniform("uHorizon"), sky.horizon);
    setColor3(sky_->uniform("uBelow"), sky.below);
    Vec3 sun = towardSun();
    glUniform3fv(sky_->uniform("uSun"), 1, glm::value_ptr(sun));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::setLighting(const GlProgram& program, const Mat4& viewProjection, Vec3 eye,
                                float farClip, Color fog) {
    program.use();
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(program.uniform("uCamera"), 1, glm::value_ptr(eye));
    Vec3 sun = towardSun();
    glUniform3fv(program.uniform("uSun"), 1, glm::value_ptr(sun));
    setColor3(program.uniform("uFogColor"), fog);
    glUniform1f(program.uniform("uFogDistance"), fogDistance(farClip));
}

void SceneRenderer::drawModels(const Mat4& viewProjection, Vec3 eye, float farClip, Color fog) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    setLighting(*models_, viewProjection, eye, farClip, fog);
    for (int shape = 0; shape < SceneDrawList::kMeshes; ++shape)
        drawInstances(meshes_[std::size_t(shape)], drawList_.instances(engine::ModelShape(shape)));
    for (const engine::GroundCollider* g : drawList_.heightFields())
        drawInstances(fieldMesh(*g), {{g->object().localToWorld(), kGroundColor}});
    GlProgram& skinned = skinnedModels_->program();
    setLighting(skinned, viewProjection, eye, farClip, fog);
    skinnedModels_->draw(drawList_.skinned(), skinnedModels_->uniformsOf(skinned), viewProjection);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

} // namespace render
