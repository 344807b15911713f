#pragma once
// Connects what happens in a run to its trace: log lines ("log"), scene changes ("scene"),
// writes and flushes of the preferences store ("prefs", "flush"), opened links ("link") and
// quitting ("quit", which also flushes the store). Undone when it goes, so that nothing records
// into a trace that is gone.
namespace engine {
class World;
class Trace;
} // namespace engine

namespace runner {

class TraceWiring {
public:
    TraceWiring(engine::World& world, engine::Trace& trace);
    ~TraceWiring();
    TraceWiring(const TraceWiring&) = delete;
    TraceWiring& operator=(const TraceWiring&) = delete;

private:
    engine::World& world_;
    int logSink_ = 0;
    int sceneListener_ = 0;
};

} // namespace runner
