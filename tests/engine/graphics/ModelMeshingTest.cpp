// Meshing a description: the surface lies on the distance field, is closed and faces out, takes
// its colours and bone weights from the parts it is made of, and keeps its shape when
// simplified. The cache gives back what was written, and never trusts a damaged file.
#include "engine/core/Log.h"
#include "engine/graphics/MeshSimplifier.h"
#include "engine/graphics/ModelMesher.h"
#include "engine/graphics/ModelSurface.h"
#include "engine/graphics/SurfaceMesher.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

#include <sys/stat.h>

namespace engine {
namespace {

// The ball's description and the distance and volume checks both use this radius. The arm's ends
// and the x limits in the colour test are plain numbers that assume 0.5.
constexpr float kRadius = 0.5f;

// A ball on one bone and, when asked, a capsule on a second bone beside it.
ModelDescription ball(bool withArm = false) {
    // Both bones are declared even without the arm, so Body is bone 0 and Arm bone 1 in either
    // variant; the colour test relies on these indices.
    Json json = {{"bones",
                  {{{"name", "Body"}, {"head", {0, 0, 0}}},
                   {{"name", "Arm"}, {"parent", "Body"}, {"head", {0.5, 0, 0}}, {"role", "arm"}}}},
                 {"parts",
                  {{{"bone", "Body"},
                    {"at", {0, 0, 0}},
                    {"radii", {kRadius, kRadius, kRadius}},
                    {"color", {1, 0, 0}},
                    {"blend", 0.1}}}}};
    // The segment starts at x = 0.4, inside the ball of radius 0.5, so the two parts fuse into one
    // surface instead of two separate ones. The round end reaches 1.2 + 0.15 = 1.35.
    if (withArm)
        json["parts"].push_back({{"bone", "Arm"},
                                 {"shape", "capsule"},
                                 {"from", {0.4, 0, 0}},
                                 {"to", {1.2, 0, 0}},
                                 {"radius", 0.15},
                                 {"color", {0, 0, 1}},
                                 {"blend", 0.1}});
    return parseModelDescription(json, "Ball", "Ball.json");
}

// Every edge is shared by exactly two triangles that run it in opposite directions.
bool closedAndConsistent(const ModelMesh& m) {
    // Keyed by directed edge, so (4, 7) and (7, 4) are separate entries.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    // The modulo closes the loop: triangle 4, 7, 9 counts the edges 4-7, 7-9 and 9-4.
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{m.indices[t + k], m.indices[t + (k + 1) % 3]}];
    // A count of 2 means two triangles run an edge the same way, as when a neighbour is flipped; a
    // missing reverse edge means a hole. A mesh without triangles passes, so callers need another
    // check that there is a surface at all.
    for (auto& [edge, count] : edges)
        if (count != 1 || edges.count({edge.second, edge.first}) == 0) return false;
    return true;
}

// Enclosed volume; positive when triangles are counter-clockwise seen from outside in the
// engine's left-handed axes.
float volume(const ModelMesh& m) {
    float v = 0;
    // Sums the signed volumes of the tetrahedra between the origin and each triangle. Parts
    // outside the body cancel only when the mesh is closed, so the result means little without
    // closedAndConsistent.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
             c = m.vertices[m.indices[t + 2]].position;
        // The triple product is negative for triangles that are counter-clockwise from outside in
        // left-handed axes, hence the subtraction.
        v -= glm::dot(a, glm::cross(b, c)) / 6;
    }
    return v;
}

TEST(ModelMeshing, ABallIsAClosedSurfaceOnTheFieldFacingOut) {
    ModelDescription d = ball();
    ModelSurface surface(d);
    const float cell = 0.04f;
    ModelMesh mesh = meshSurface(surface, cell);
    // Stops here on a nearly empty mesh, for which the edge check and the vertex loop below would
    // pass without testing anything.
    ASSERT_GT(mesh.triangleCount(), 500u);
    EXPECT_TRUE(closedAndConsistent(mesh));
    for (const ModelVertex& v : mesh.vertices) {
        // The ball is centred on the origin, so a vertex's length is its distance from the centre.
        // A quarter of a cell allows an error of 0.01.
        EXPECT_NEAR(glm::length(v.position), kRadius, cell * 0.25f);
        // For the same reason the outward direction is the normalized position; 0.95 allows the
        // normal to lean about 18 degrees.
        EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.95f);
        EXPECT_EQ(v.color[0], 255);
        EXPECT_EQ(v.weights[0], 255);
    }
    float expected = 4.0f / 3.0f * 3.14159265f * kRadius * kRadius * kRadius;
    // About 0.5236, give or take 3 %. The sign matters too: a mesh turned inside out has a
    // negative volume and fails.
    EXPECT_NEAR(volume(mesh), expected, expected * 0.03f);
}

// One part alone on one bone, at the origin unless it is a segment.
ModelDescription single(Json part) {
    // The part is taken by value, so filling in the bone and position leaves the caller's case as
    // it was written.
    part["bone"] = "Body";
    if (!part.contains("from")) part["at"] = {0, 0, 0};
    Json json = {{"bones", {{{"name", "Body"}, {"head", {0, 0, 0}}}}}, {"parts", {part}}};
    return parseModelDescription(json, "Part", "Part.json");
}

TEST(ModelMeshing, EachShapeHasItsVolumeAndItsExtentTurnedAsAsked) {
    struct Case {
        Json part;
        // Worked out by hand from the dimensions: the ellipsoid is 4/3 pi x 0.4 x 0.25 x 0.15 =
        // 0.06283. The box is below its plain 0.6 x 0.3 x 0.2 = 0.036 because rounding takes
        // material off the edges.
        float volume;
        Vec3 extent; // half the size of the box around it
        // Differs from the origin only for the cone, whose ends are balls of unequal radius: y
        // runs from -0.3 - 0.05 = -0.35 to 0.3 + 0.15 = 0.45, so the middle is 0.05 and half the
        // height 0.4.
        Vec3 centre;
    };
    // The rotations are quarter turns, so they swap axes exactly: turning the ellipsoid 90 degrees
    // about y trades its x radius 0.4 for its z radius 0.15. Cylinder and frustum end flat at
    // their segment's ends, while the capsule reaches a radius further.
    const Case cases[] = {
        {{{"shape", "ellipsoid"}, {"radii", {0.4, 0.25, 0.15}}, {"rotation", {0, 90, 0}}},
         0.06283f,
         {0.15f, 0.25f, 0.4f},
         {0, 0, 0}},
        {{{"shape", "box"},
          {"size", {0.6, 0.3, 0.2}},
          {"rounding", 0.04},
          {"rotation", {0, 0, 90}}},
         0.03457f,
         {0.15f, 0.3f, 0.1f},
         {0, 0, 0}},
        {{{"shape", "capsule"}, {"from", {-0.3, 0, 0}}, {"to", {0.3, 0, 0}}, {"radius", 0.1}},
         0.02304f,
         {0.4f, 0.1f, 0.1f},
         {0, 0, 0}},
        {{{"shape", "cone"}, {"from", {0, -0.3, 0}}, {"to", {0, 0.3, 0}}, {"radius", {0.05, 0.15}}},
         0.02832f,
         {0.15f, 0.4f, 0.15f},
         {0, 0.05f, 0}},
        {{{"shape", "cylinder"},
          {"from", {0, 0, -0.3}},
          {"to", {0, 0, 0.3}},
          {"radius", 0.12},
          {"rounding", 0.03}},
         0.02687f,
         {0.12f, 0.12f, 0.3f},
         {0, 0, 0}},
        {{{"shape", "frustum"},
          {"from", {0, -0.2, 0}},
          {"to", {0, 0.2, 0}},
          {"radius", {0.2, 0.1}}},
         0.02932f,
         {0.2f, 0.2f, 0.2f},
         {0, 0, 0}},
    };
    const float cell = 0.015f;
    for (const Case& c : cases) {
        ModelDescription d = single(c.part);
        ModelSurface surface(d);
        ModelMesh mesh = meshSurface(surface, cell);
        SCOPED_TRACE(c.part.dump());
        EXPECT_TRUE(closedAndConsistent(mesh));
        EXPECT_NEAR(volume(mesh), c.volume, c.volume * 0.015f);
        // The bounds start inverted, so the first vertex replaces both.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const ModelVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.centre[axis] - c.extent[axis], cell) << axis;
            EXPECT_NEAR(hi[axis], c.centre[axis] + c.extent[axis], cell) << axis;
        }
    }
}

TEST(ModelMeshing, PartsGiveTheirColoursAndBonesWhereTheyOwnTheSurface) {
    ModelDescription d = ball(true);
    ModelSurface surface(d);
    ModelMesh mesh = meshSurface(surface, 0.03f);
    EXPECT_TRUE(closedAndConsistent(mesh));
    int onBall = 0, onArm = 0, shared = 0;
    for (const ModelVertex& v : mesh.vertices) {
        // The arm's capsule reaches back only to x = 0.4 - 0.15 = 0.25, so nothing of it lies at
        // negative x and the body's weight must be the full 255.
        if (v.position.x < 0) { // the far side of the ball: red, on the body bone alone
            ++onBall;
            EXPECT_GT(v.color[0], 240);
            EXPECT_EQ(v.bones[0], 0);
            EXPECT_EQ(v.weights[0], 255);
        } else if (v.position.x > 0.9f) { // the arm's end: blue, on the arm bone
            // This is 0.4 beyond the ball's edge, yet the limits leave a little room for a trace
            // of the other part.
            ++onArm;
            EXPECT_GT(v.color[2], 240);
            EXPECT_EQ(v.bones[0], 1);
            EXPECT_GT(v.weights[0], 250);
        } else if (v.weights[1] > 20) {
            ++shared; // where they meet the skin follows both
        }
        // Weights are bytes in which 255 stands for one, and the sum must be exact on every
        // vertex, whichever branch it took.
        EXPECT_EQ(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 255);
    }
    // Without these counts a mesh lacking one of the regions would pass, as its branch would never
    // run.
    EXPECT_GT(onBall, 100);
    EXPECT_GT(onArm, 20);
    EXPECT_GT(shared, 10);
}

TEST(ModelMeshing, SimplifyingKeepsTheShapeClosed) {
    ModelDescription d = ball();
    ModelSurface surface(d);
    ModelMesh mesh = meshSurface(surface, 0.02f);
    float before = volume(mesh);
    // Both targets start from the full mesh, so the second result doesn't build on the first.
    for (std::size_t target : {1000u, 300u}) {
        ModelMesh fewer = simplifyMesh(mesh, target);
        EXPECT_LE(fewer.triangleCount(), target);
        // The lower bound catches a simplifier that overshoots: for 300 it must leave more than
        // 150 triangles.
        EXPECT_GT(fewer.triangleCount(), target / 2);
        EXPECT_TRUE(closedAndConsistent(fewer)) << target;
        // Flat triangles cut the corners of a round body, so the volume may change by 8 % even
        // though each vertex stays within 0.01 of the sphere.
        EXPECT_NEAR(volume(fewer), before, before * 0.08f) << target;
        for (const ModelVertex& v : fewer.vertices)
            EXPECT_NEAR(glm::length(v.position), kRadius, 0.01f);
    }
    // A target the mesh already meets must leave its indices untouched.
    EXPECT_EQ(simplifyMesh(mesh, mesh.triangleCount()).indices, mesh.indices);
}

// A model's finest level finishes only the vertices the simplifier keeps, and is the same as
// finishing them all first.
TEST(ModelMeshing, TheFinestLevelIsTheSimplifiedSurfaceWithOnlyItsVerticesFinished) {
    ModelDescription d = ball(true);
    ModelSurface surface(d);
    // Meshes with the cell size chosen for this model, so that the result can be compared with
    // what meshModel makes of the same description.
    ModelMesh whole = meshSurface(surface, cellSizeFor(d, surface));
    ModelMesh expected = simplifyMesh(whole, kLodTriangles[0]);
    ModelMesh finest = meshModel(d).lods.front();
    EXPECT_EQ(finest.indices, expected.indices);
    // The sizes must agree before memcmp reads that many bytes from both arrays.
    ASSERT_EQ(finest.vertices.size(), expected.vertices.size());
    // Compares whole vertices bit for bit, so normals, colours, bones and weights count as well as
    // positions.
    EXPECT_EQ(std::memcmp(finest.vertices.data(), expected.vertices.data(),
                          expected.vertices.size() * sizeof(ModelVertex)),
              0);
    std::vector<std::uint32_t> kept;
    // Through the last argument the simplifier reports, for each vertex it leaves, its index in
    // the input mesh. The exact comparison below also shows that vertices are picked, not moved.
    ModelMesh fewer = simplifyMesh(whole, 300, &kept);
    ASSERT_EQ(kept.size(), fewer.vertices.size());
    for (std::size_t v = 0; v < kept.size(); ++v)
        EXPECT_EQ(fewer.vertices[v].position, whole.vertices[kept[v]].position) << v;
}

TEST(ModelMeshing, SimplifyingFlatFacesGoesFirstAndKeepsTheCorners) {
    // Collapses on the flat faces of a box cost nothing, those at its corners the most.
    ModelDescription d = single({{"shape", "box"}, {"size", {0.6, 0.4, 0.3}}, {"rounding", 0.01}});
    ModelSurface surface(d);
    ModelMesh mesh = meshSurface(surface, 0.02f);
    float before = volume(mesh);
    ModelMesh fewer = simplifyMesh(mesh, 200);
    EXPECT_LE(fewer.triangleCount(), 200u);
    EXPECT_TRUE(closedAndConsistent(fewer));
    EXPECT_NEAR(volume(fewer), before, before * 0.03f);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number choose the signs: corner 5 is binary 101, which gives (0.3,
        // -0.2, 0.15).
        Vec3 at(corner & 1 ? 0.3f : -0.3f, corner & 2 ? 0.2f : -0.2f, corner & 4 ? 0.15f : -0.15f);
        float nearest = 1e9f;
        for (const ModelVertex& v : fewer.vertices)
            nearest = std::min(nearest, glm::length(v.position - at));
        // Rounding by 0.01 already pulls the surface in from the sharp corner by 0.01 x sqrt(3) -
        // 0.01, about 0.007; the rest of the 0.02 is room for the mesh.
        EXPECT_LT(nearest, 0.02f) << corner;
    }
}

TEST(ModelMeshCache, ASecondStartReadsTheMeshesInsteadOfMeshing) {
    testing_support::TempDir dir;
    ModelDescription d = ball(true);
    // Each call makes its own cache object, as a new start would, so the directory is what the two
    // have in common.
    auto first = ModelMeshCache(dir.path()).get(d);
    ASSERT_EQ(first->lods.size(), std::size(kLodTriangles));
    std::filesystem::path file = ModelMeshCache(dir.path()).fileFor(d.hash);
    ASSERT_TRUE(std::filesystem::exists(file));
    auto written = std::filesystem::last_write_time(file);
    auto second = ModelMeshCache(dir.path()).get(d);
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "meshed and written again";
    ASSERT_EQ(second->lods.size(), first->lods.size());
    for (std::size_t lod = 0; lod < first->lods.size(); ++lod) {
        EXPECT_EQ(second->lods[lod].indices, first->lods[lod].indices);
        ASSERT_EQ(second->lods[lod].vertices.size(), first->lods[lod].vertices.size());
        // The last vertex of each level shows that its array was read through to the end.
        EXPECT_EQ(second->lods[lod].vertices.back().position,
                  first->lods[lod].vertices.back().position);
    }
}

TEST(ModelMeshCache, AScenesModelsMeshSideBySideAsTheyWouldOneByOne) {
    testing_support::TempDir dir;
    ModelDescription plain = ball(), armed = ball(true);
    // The plain model is listed twice on purpose: the result keeps one entry per request, in
    // order, and the repeated ones must be the same object.
    auto meshes = ModelMeshCache(dir.path()).getAll({&plain, &armed, &plain});
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0], meshes[2]) << "one model meshed twice";
    for (auto [mesh, d] : {std::pair{meshes[0], &plain}, std::pair{meshes[1], &armed}}) {
        // Meshes directly, without the cache, to have a reference for the parallel result.
        MeshedModel alone = meshModel(*d);
        ASSERT_EQ(mesh->lods.size(), alone.lods.size());
        for (std::size_t lod = 0; lod < alone.lods.size(); ++lod)
            EXPECT_EQ(mesh->lods[lod].indices, alone.lods[lod].indices);
        EXPECT_TRUE(std::filesystem::exists(ModelMeshCache(dir.path()).fileFor(d->hash)));
    }
}

TEST(ModelMeshCache, ADamagedOrForeignFileIsMeshedAgainAndReplaced) {
    testing_support::TempDir dir;
    ModelDescription d = ball();
    auto good = ModelMeshCache(dir.path()).get(d);
    std::filesystem::path file = ModelMeshCache(dir.path()).fileFor(d.hash);
    // The good file is read once, before any damage, and each case below starts from these bytes.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Each damage replaces some bytes of the good file: the header is 44 bytes, then the finest
    // mesh's vertex and index counts, then its first vertex (position, normal, colour, bones).
    auto at = [](std::size_t offset, std::string with) {
        // Overwrites in place with the same number of bytes, so the file keeps its size and only
        // the contents can give it away.
        return [=](std::string b) { return b.replace(offset, with.size(), with); };
    };
    // The lengths are spelled out because a zero byte would otherwise end the string. The huge
    // value is finite, so a test for NaN and infinity alone would let it through.
    const std::string nan("\x00\x00\xc0\x7f", 4), huge("\x99\x76\x61\x7f", 4); // 3e38
    // The offsets follow from that layout: counts at 44 and 48, position at 52, normal at 64,
    // colour at 76 and bones at 80. A change to the header or to ModelVertex moves them all.
    const std::pair<const char*, std::function<std::string(std::string)>> damages[] = {
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"trailing bytes", [](std::string b) { return b + "x"; }},
        {"another hash", at(8, "\x01\x02\x03")},
        {"absurd count", at(44, "\xff\xff\xff\x0f")},
        {"no such bone", at(80, "\xc8")},
        {"NaN position", at(52, nan)},
        {"far position", at(56, huge)},
        {"infinite normal", at(64, std::string("\x00\x00\x80\x7f", 4))},
        {"bounds not the model's", at(16, huge)},
        {"no triangles", at(48, std::string(4, '\0'))},
        // 60 bytes that claim 2^24 vertices: refused before anything is allocated.
        {"a count the file cannot hold",
         [](std::string b) {
             // Counts are little-endian: 00 00 00 01 is 2^24 vertices, followed by 3 indices and
             // only 8 bytes of data.
             return b.substr(0, 44) + std::string("\x00\x00\x00\x01", 4) +
                    std::string("\x03\x00\x00\x00", 4) + std::string(8, '\0');
         }},
        {"foreign", [](std::string) { return std::string("not a mesh"); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // The temporary stream closes at the end of this statement, so the damaged bytes are in
        // the file before it is read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage(bytes);
        MeshedModel read;
        EXPECT_EQ(ModelMeshCache::read(file, d, read), ModelMeshCache::Reading::Refused);
        std::vector<std::string> warnings;
        int sink = log::addSink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
        auto again = ModelMeshCache(dir.path()).get(d);
        // Removed before the assertions: a failing ASSERT leaves the function, and the sink would
        // go on holding a reference to the destroyed warnings.
        log::removeSink(sink);
        EXPECT_EQ(again->lods.front().indices, good->lods.front().indices);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("meshing the model again"), std::string::npos) << warnings[0];
        // The get above must have written a good file again, which a direct read now accepts.
        EXPECT_EQ(ModelMeshCache::read(file, d, read), ModelMeshCache::Reading::Read)
            << "the file was not replaced";
    }
}

TEST(ModelMeshCache, AFifoNamedLikeACacheFileIsRefusedWithoutWaiting) {
    testing_support::TempDir dir;
    ModelDescription d = ball();
    std::filesystem::path file = ModelMeshCache(dir.path()).fileFor(d.hash);
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    MeshedModel read;
    std::string problem;
    EXPECT_EQ(ModelMeshCache::read(file, d, read, &problem), ModelMeshCache::Reading::Refused);
    EXPECT_EQ(problem, "not a regular file");
    // The refused file must not cost the caller the model: get still returns every level.
    EXPECT_EQ(ModelMeshCache(dir.path()).get(d)->lods.size(), std::size(kLodTriangles));
}

} // namespace
} // namespace engine
