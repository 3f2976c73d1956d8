// Cost of a physics step: 200 boxes dropped onto an edge-chain slope, sliding down and
// coming to rest, through our components (transforms in and out, contact events delivered to
// a listening component on every box) against the same world built on bare Box2D.
// Each iteration runs the same 250 steps (5 s) from the drop; the figure is per step.
// The last line prints the ratio of the two.

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace wr;

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kSteps = 250;
constexpr float kSize = 0.5f;
constexpr float kDt = 0.02f;
const std::vector<Vec2> kSlope{{-30, 15}, {0, 0}, {40, 0}};

Vec2 BoxStart(int i) {
    const int c = i % kColumns, r = i / kColumns;
    const float x = -26 + static_cast<float>(c) * 0.6f + (r % 2) * 0.3f;
    return {x, -x * 0.5f + 1.0f + static_cast<float>(r) * 0.6f};
}

/// What a crate-like prop does: looks at every collision that starts.
struct HitCounter : Component {
    WR_COMPONENT(HitCounter, Component)
public:
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (c.relativeVelocity.x > 2 || c.relativeVelocity.x < -2) ++hits;
    }
};
WR_REGISTER_COMPONENT(HitCounter) {}

/// The world as a scene file would give it: fields are set before the objects join.
void BuildOurs(bool oneWay) {
    World::Get().Reset();
    PhysicsSystem::Instance().Reset();
    nlohmann::json slope = nlohmann::json::array();
    for (Vec2 p : kSlope) slope.push_back({p.x, p.y});
    ObjectLoader::Instantiate(
        nlohmann::json{{"name", "slope"}, {"components", {{{"type", "EdgeCollider2D"}, {"points", slope}, {"oneWay", oneWay}}}}},
        "bench");
    for (int i = 0; i < kColumns * kRows; ++i) {
        const Vec2 p = BoxStart(i);
        ObjectLoader::Instantiate(
            nlohmann::json{
                {"name", "box" + std::to_string(i)},
                {"position", {p.x, p.y, 0}},
                {"components",
                 {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}, {"size", {kSize, kSize}}}, {{"type", "HitCounter"}}}}},
            "bench");
    }
    PhysicsSystem::Instance().FlushPending();
}

struct Bare {
    std::unique_ptr<b2World> world;
    explicit Bare(bool twoChains) {
        world = std::make_unique<b2World>(b2Vec2{0, -9.81f});
        b2BodyDef gd;
        b2Body* ground = world->CreateBody(&gd);
        // A chain collides from the right of its direction: right to left leaves its solid side up.
        // Two chains are made in the order our edge collider makes them.
        std::vector<b2Vec2> v;
        for (Vec2 p : kSlope) v.push_back({p.x, p.y});
        if (!twoChains) std::reverse(v.begin(), v.end());
        for (int dir = 0; dir < (twoChains ? 2 : 1); ++dir) {
            if (dir == 1) std::reverse(v.begin(), v.end());
            const size_t n = v.size();
            b2ChainShape chain;
            chain.CreateChain(v.data(), static_cast<int32>(n), v[0] + (v[0] - v[1]), v[n - 1] + (v[n - 1] - v[n - 2]));
            b2FixtureDef fd;
            fd.shape = &chain;
            fd.friction = 0.4f;
            ground->CreateFixture(&fd);
        }
        for (int i = 0; i < kColumns * kRows; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            const Vec2 p = BoxStart(i);
            bd.position = {p.x, p.y};
            bd.angularDamping = 0.05f;
            b2Body* b = world->CreateBody(&bd);
            b2PolygonShape box;
            const float h = kSize / 2;
            const b2Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            box.Set(corners, 4);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1.0f / (kSize * kSize);  // 1 kg, as our bodies default to
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
        }
    }
};

void OursRun(benchmark::State& state, bool oneWay) {
    Log::SetStderr(false);
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildOurs(oneWay);
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) PhysicsSystem::Instance().Step(kDt);
        state.PauseTiming();
        awake = 0;
        for (auto* rb : World::Get().FindObjectsOfType<Rigidbody2D>()) awake += rb->IsAwake();
        state.ResumeTiming();
    }
    state.counters["s_per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["awake_at_end"] = awake;
    World::Get().Reset();
    PhysicsSystem::Instance().Reset();
}

// Our default edge is solid from both sides: Box2D's twin is two chains facing away from each other.
void BM_PhysicsStepComponents(benchmark::State& state) { OursRun(state, false); }
// A one-way edge against a single chain, as a Box2D program for ground alone would have it.
void BM_PhysicsStepComponentsOneWayEdge(benchmark::State& state) { OursRun(state, true); }

void BareRun(benchmark::State& state, bool twoChains) {
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<Bare>(twoChains);
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) bare->world->Step(kDt, 8, 3);
        state.PauseTiming();
        awake = 0;
        for (b2Body* b = bare->world->GetBodyList(); b; b = b->GetNext()) awake += b->GetType() == b2_dynamicBody && b->IsAwake();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["s_per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["awake_at_end"] = awake;
}

void BM_PhysicsStepBareBox2D(benchmark::State& state) { BareRun(state, true); }
void BM_PhysicsStepBareBox2DOneChain(benchmark::State& state) { BareRun(state, false); }

// At rest: the same boxes once every one has fallen asleep (up to 30 s), then steps timed one by
// one. Nothing moves, so what is left is the bookkeeping around Box2D's own step.
constexpr int kSettleSteps = 1500;

void BM_PhysicsStepSettledComponents(benchmark::State& state) {
    Log::SetStderr(false);
    BuildOurs(false);
    for (int s = 0; s < kSettleSteps; ++s) PhysicsSystem::Instance().Step(kDt);
    int awake = 0;
    for (auto* rb : World::Get().FindObjectsOfType<Rigidbody2D>()) awake += rb->IsAwake();
    for (auto _ : state) PhysicsSystem::Instance().Step(kDt);
    state.counters["awake"] = awake;
    World::Get().Reset();
    PhysicsSystem::Instance().Reset();
}

void BM_PhysicsStepSettledBareBox2D(benchmark::State& state) {
    Bare bare(true);
    for (int s = 0; s < kSettleSteps; ++s) bare.world->Step(kDt, 8, 3);
    int awake = 0;
    for (b2Body* b = bare.world->GetBodyList(); b; b = b->GetNext()) awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    for (auto _ : state) bare.world->Step(kDt, 8, 3);
    state.counters["awake"] = awake;
}

BENCHMARK(BM_PhysicsStepSettledComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepSettledBareBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepComponents)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PhysicsStepBareBox2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PhysicsStepComponentsOneWayEdge)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PhysicsStepBareBox2DOneChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Prints the usual table, then the ratios of the component run to the bare runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // One figure per benchmark: the median when repeated, else the single run.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || (r.run_type == Run::RT_Iteration && !m_medians.count(r.run_name.function_name)))
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (median) m_medians.insert(r.run_name.function_name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char* ours, const char* bare) {
            const double o = m_times[ours], b = m_times[bare];
            if (o > 0 && b > 0) std::printf("ratio per step, %s / %s: %.3f\n", ours, bare, o / b);
        };
        ratio("BM_PhysicsStepComponents", "BM_PhysicsStepBareBox2D");
        ratio("BM_PhysicsStepComponentsOneWayEdge", "BM_PhysicsStepBareBox2DOneChain");
    }

private:
    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};

}  // namespace

/// Runs both worlds side by side and reports how far apart the boxes end up (0: the same world,
/// step for step, so the two timings measure the same work).
void CheckSameWorld(int steps, bool oneWay) {
    BuildOurs(oneWay);
    Bare bare(!oneWay);
    for (int s = 0; s < steps; ++s) {
        PhysicsSystem::Instance().Step(kDt);
        bare.world->Step(kDt, 8, 3);
    }
    std::vector<Vec2> ours;
    for (int i = 0; i < kColumns * kRows; ++i)
        ours.push_back(World::Get().Find("box" + std::to_string(i))->GetComponent<Rigidbody2D>()->GetPosition());
    float worst = 0;
    size_t i = 0;
    for (b2Body* b = bare.world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) {
            // Box2D lists bodies newest first.
            const Vec2 o = ours[ours.size() - 1 - i++];
            worst = std::max(worst, Vec2::Distance(o, {b->GetPosition().x, b->GetPosition().y}));
        }
    std::printf("%s edge: largest distance between a box of ours and its bare twin after %d steps: %g\n",
                oneWay ? "one-way" : "two-sided", steps, worst);
    World::Get().Reset();
    PhysicsSystem::Instance().Reset();
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CheckSameWorld(kSteps, false);
    CheckSameWorld(kSteps, true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
