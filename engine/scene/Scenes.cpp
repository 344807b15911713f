/*
 * Replaces the active scene, at once or over frames, and builds templates on demand. Both ways of
 * loading build the new scene beside the old one with a SceneBuilder and meet in replaceWith, so a
 * load that fails while building leaves the active scene in place. Asynchronous loads wait in
 * queue_, and the SceneSwitch phase works on the front one only. A load asked for during a frame
 * takes the same queue but runs all its stages in one switch.
 */
#include "engine/scene/Scenes.h"

#include "engine/core/Log.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

// Defined here, where SceneBuilder is a complete type, because the unique_ptr in SceneLoad needs
// that to delete it.
SceneLoad::SceneLoad() = default;
SceneLoad::~SceneLoad() = default;

namespace {
// Where the progress of a load stands at the end of each stage: read, created, fields set,
// prepared. A scene with nothing to prepare is ready with its fields, at 0.9.
constexpr float kStageProgress[] = {0.3f, 0.6f, 0.75f, 0.9f};
// Index of the last entry above. A load whose stage_ is one higher is built and waits to take
// over.
constexpr int kPrepareStage = 3;
// The work of one frame of a load spread over frames. It is counted, never timed, so that a
// scene takes the same frames in every run on any machine; sized so that the largest scene
// keeps each frame well under 2 ms.
constexpr std::size_t kBytesPerFrame = 64 * 1024;
// At this rate 600 objects take three frames.
constexpr std::size_t kObjectsPerFrame = 250;
constexpr std::size_t kComponentsPerFrame = 300;
// Half a tile of a navigation mesh takes a few milliseconds to build.
constexpr std::size_t kPreparationUnitsPerFrame = 1;
constexpr std::size_t kJsonValuesFreedPerFrame = 4000;

template <class List, class Arg>
void notify(const List& listeners, const Arg& arg) {
    auto copy = listeners; // a listener may add or remove listeners
    for (auto& [id, fn] : copy)
        fn(arg);
}
} // namespace

// The callback keeps a plain `this`, so this object must be alive whenever the world runs the
// phase.
Scenes::Scenes(World& world) : world_(world) {
    world.onPhase(FramePhase::SceneSwitch, [this] { advanceLoads(); });
}

Scenes::~Scenes() = default;

void Scenes::setDataRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Makes the next list() read from the new root; references into the old list end here.
    list_.reset();
}

const SceneList& Scenes::list() {
    if (!list_) list_ = SceneList::read(root_);
    return *list_;
}

// Turns a name or build index into an entry that has a file on disk. The result points into list_,
// so it holds only until setDataRoot. An error while looking for the file counts as a missing file
// instead of throwing a filesystem error.
const SceneEntry& Scenes::resolve(const Request& request) {
    const SceneList& scenes = list();
    std::string listFile = (root_ / "scenes.json").string();
    const SceneEntry* entry = nullptr;
    if (auto* name = std::get_if<std::string>(&request)) {
        entry = scenes.find(*name);
        if (!entry) throw SceneError(listFile, "", "", "no scene named '" + *name + "'");
    } else {
        int index = std::get<int>(request);
        entry = scenes.at(index);
        if (!entry)
            throw SceneError(listFile, "", "", "no scene at build index " + std::to_string(index));
    }
    std::error_code ec;
    if (!std::filesystem::exists(entry->file, ec))
        throw SceneError(entry->file.string(), "", "",
                         "scene '" + entry->name + "' (build index " +
                             std::to_string(entry->buildIndex) + ") has no file yet");
    return *entry;
}

// --- loading at once ---

void Scenes::load(std::string_view name) {
    // During a frame the switch is put off to its SceneSwitch phase, so running code keeps its
    // scene until then. Faults differ too: a direct load throws to the caller, a queued one
    // reports to the onLoadFailed listeners.
    if (world_.inFrame())
        enqueue(std::string(name), true, true);
    else
        loadNow(std::string(name));
}

void Scenes::load(int buildIndex) {
    if (world_.inFrame())
        enqueue(buildIndex, true, true);
    else
        loadNow(buildIndex);
}

void Scenes::loadNow(const Request& request) {
    const SceneEntry& entry = resolve(request);
    build(entry.file.string(), readTextFile(entry.file, kMostSceneBytes), entry.name,
          entry.buildIndex);
}

const SceneInfo& Scenes::loadFile(const std::filesystem::path& file, int buildIndex) {
    return build(file.string(), readTextFile(file, kMostSceneBytes), file.stem().string(),
                 buildIndex);
}

const SceneInfo& Scenes::loadJson(std::string_view text, std::string name, int buildIndex) {
    return build("<" + name + ">", text, name, buildIndex);
}

// Until replaceWith nothing touches the active scene; if a stage throws, the builder's destructor
// unloads the new one. Preparation is skipped here and left to the components' wake.
const SceneInfo& Scenes::build(const std::string& file, std::string_view text, std::string name,
                               int buildIndex) {
    int id = world_.addScene(std::move(name), buildIndex);
    SceneBuilder builder(world_, *this, file, SceneBuilder::Shape::Scene, id);
    builder.parse(text);
    builder.createObjects();
    builder.readFields();
    replaceWith(builder, id);
    return world_.activeScene();
}

// The new scene is active before its objects wake, so code run by a wake finds it as the active
// scene. The builder lets go before that too, as its destructor would otherwise unload the scene;
// release only sets a flag, so roots() stays usable. Listeners hear of the change last.
void Scenes::replaceWith(SceneBuilder& builder, int sceneId) {
    world_.unloadScene(world_.activeScene().id);
    world_.setActiveScene(sceneId);
    builder.release();
    for (SceneObject* root : builder.roots())
        world_.wake(*root);
    notify(changed_, world_.activeScene());
}

// --- loading over frames ---

std::shared_ptr<SceneLoad> Scenes::loadAsync(std::string_view name, bool allowActivation) {
    return enqueue(std::string(name), allowActivation, false);
}

std::shared_ptr<SceneLoad> Scenes::loadAsync(int buildIndex, bool allowActivation) {
    return enqueue(buildIndex, allowActivation, false);
}

// Only records the request. A wrong name or missing file shows up when the load reaches the front
// of the queue, not here.
std::shared_ptr<SceneLoad> Scenes::enqueue(Request request, bool allowActivation, bool whole) {
    auto load = std::make_shared<SceneLoad>();
    load->allowSceneActivation = allowActivation;
    load->whole_ = whole;
    load->byIndex_ = std::holds_alternative<int>(request);
    if (load->byIndex_)
        load->buildIndex_ = std::get<int>(request);
    else
        load->name_ = std::get<std::string>(request);
    queue_.push_back(load);
    return load;
}

// Frees old documents even when no load waits. Only the front load advances, so one held back by
// allowSceneActivation also holds those behind it.
void Scenes::advanceLoads() {
    disposal_.freeSome(kJsonValuesFreedPerFrame);
    if (queue_.empty()) return;
    std::shared_ptr<SceneLoad> load = queue_.front();
    try {
        // A sliced load gets one call per switch. A whole one repeats until done: four calls
        // without preparation, five with it.
        while (advance(*load) && load->whole_ && !load->done_) {
        }
    } catch (const SceneError& e) {
        // The remains are destroyed and the load is off the queue before listeners run, so a
        // listener can ask for another scene.
        load->builder_.reset(); // destroys whatever was built
        load->error_ = e.what();
        queue_.pop_front();
        log::error("scene load failed: " + load->error_);
        notify(failed_, e);
        return;
    }
    if (load->done_) queue_.pop_front();
}

// One slice of the current stage per call; false when the load is waiting for permission to
// take over.
bool Scenes::advance(SceneLoad& load) {
    const bool whole = load.whole_;
    auto budget = [whole](std::size_t perFrame) { return whole ? SceneBuilder::kAll : perFrame; };
    bool stageDone = false;
    switch (load.stage_) {
    case 0:
        // The first slice finds and reads the whole file; only parsing is spread out. The text is
        // read before addScene, so an unreadable file leaves no empty scene behind.
        if (!load.builder_) {
            Request request = load.byIndex_ ? Request(load.buildIndex_) : Request(load.name_);
            const SceneEntry& entry = resolve(request);
            load.name_ = entry.name;
            load.buildIndex_ = entry.buildIndex;
            std::string text = readTextFile(entry.file, kMostSceneBytes);
            load.sceneId_ = world_.addScene(entry.name, entry.buildIndex);
            load.builder_ = std::make_unique<SceneBuilder>(
                world_, *this, entry.file.string(), SceneBuilder::Shape::Scene, load.sceneId_);
            load.builder_->setText(std::move(text));
        }
        stageDone = load.builder_->parseSome(budget(kBytesPerFrame));
        break;
    case 1:
        stageDone = load.builder_->createObjects(budget(kObjectsPerFrame));
        break;
    case 2:
        stageDone = load.builder_->readFields(budget(kComponentsPerFrame));
        if (stageDone) disposal_.add(load.builder_->takeDocument());
        // With nothing to prepare, this call just moves the builder to its final stage. Setting
        // stage_ to 3 then makes the step below report 0.9 and go on to 4, skipping a frame.
        if (stageDone && !load.builder_->hasPreparation()) {
            load.builder_->prepare();
            load.stage_ = kPrepareStage;
        }
        break;
    case kPrepareStage:
        stageDone = load.builder_->prepare(budget(kPreparationUnitsPerFrame));
        break;
    default:
        if (!load.allowSceneActivation) return false;
        replaceWith(*load.builder_, load.sceneId_);
        load.builder_.reset();
        load.progress_ = 1;
        load.done_ = true;
        return true;
    }
    if (stageDone) {
        load.progress_ = kStageProgress[load.stage_++];
    } else {
        // Interpolates between the ends of the previous and current stage. Half the objects made
        // gives 0.3 + 0.3 * 0.5 = 0.45; half the fields gives 0.75 without preparation and 0.675
        // with it. All components exist by stage 2, so hasPreparation no longer changes.
        float from = load.stage_ ? kStageProgress[load.stage_ - 1] : 0.0f;
        const bool readyWithFields = load.stage_ == 2 && !load.builder_->hasPreparation();
        float to = kStageProgress[readyWithFields ? kPrepareStage : load.stage_];
        load.progress_ = from + (to - from) * float(load.builder_->stageFraction());
    }
    return true;
}

// --- templates ---

SceneObject* Scenes::findTemplate(std::string_view name) {
    // A cached entry whose Ref tests false is built again and replaced below.
    auto cached = templates_.find(name);
    if (cached != templates_.end() && cached->second) return cached->second.get();
    std::filesystem::path file = root_ / "templates" / (std::string(name) + ".json");
    // The name must be a plain file name within the templates directory. The empty test comes
    // first because front() needs at least one character.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.')
        throw SceneError(file.string(), "", "", "'" + std::string(name) + "' is no template name");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw SceneError(file.string(), "", "", "no template '" + std::string(name) + "'");
    // Catches loops through fields: if A needs B and B needs A, the second request for A finds it
    // still in the set.
    if (templatesLoading_.count(name))
        throw SceneError(file.string(), "", "", "the template refers back to itself");

    templatesLoading_.emplace(name);
    // Takes the name out again on every exit; after a failed build a later call could otherwise
    // mistake it for a loop.
    struct Done {
        std::set<std::string, std::less<>>& loading;
        std::string name;
        ~Done() { loading.erase(name); }
    } done{templatesLoading_, std::string(name)};
    SceneBuilder builder(world_, *this, file.string(), SceneBuilder::Shape::Template,
                         World::kTemplateScene);
    builder.parse(readTextFile(file, kMostSceneBytes));
    builder.createObjects();
    builder.readFields();
    builder.release();
    // A template document makes exactly one root, so front() exists once createObjects has
    // succeeded. The root is not woken here.
    SceneObject* root = builder.roots().front();
    templates_.insert_or_assign(std::string(name), Ref<SceneObject>(root));
    return root;
}

// --- listeners ---

int Scenes::onActiveSceneChanged(std::function<void(const SceneInfo&)> listener) {
    // Both lists draw ids from one counter, so an id is unique across them and removeListener can
    // search both.
    changed_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

int Scenes::onLoadFailed(std::function<void(const SceneError&)> listener) {
    failed_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Scenes::removeListener(int id) {
    std::erase_if(changed_, [id](auto& l) { return l.first == id; });
    std::erase_if(failed_, [id](auto& l) { return l.first == id; });
}

} // namespace engine
