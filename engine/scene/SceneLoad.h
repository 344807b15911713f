#pragma once
// The handle of an asynchronous scene load (Scenes::loadAsync). Progress climbs to 0.3 as the
// text is read, 0.6 as the objects are made and 0.9 as their fields are set: one frame each for
// a small scene, a bounded slice per frame for a large one, the same frames in every run. A
// scene whose components prepare while it loads (a navigation mesh) reaches 0.75 with its
// fields and 0.9 once they are prepared, a counted slice of that work per frame. With
// activation allowed, the next scene switch puts it in place of the current scene, and progress
// reads 1 and isDone true.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SceneBuilder;

class SceneLoad {
public:
    SceneLoad();
    ~SceneLoad();

    // False holds the built scene back at progress 0.9; true lets it take over.
    bool allowSceneActivation = true;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // A load that failed is finished without taking over; error() says why.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // The scene asked for; the one of the two not given is filled in at the first stage.
    const std::string& sceneName() const { return name_; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class Scenes;
    bool whole_ = false;   // every stage at one scene switch (Scenes::load during a frame)
    bool byIndex_ = false; // asked for by build index rather than by name
    int stage_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::string name_, error_;
    int buildIndex_ = -1;
    int sceneId_ = 0;
    std::unique_ptr<SceneBuilder> builder_;
};

} // namespace engine
