// What reading a scene file costs in each form the asset build could write: the committed source
// (indented, every field spelled out), the JSON the build writes (defaults dropped, no spaces) and
// a binary form of the same document (MessagePack). Uses the largest built scene and a template
// of 500 parts shaped like a vehicle's.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// 500 parts: a sprite, a collider, a tween and a part component each, all fields written out.
json PartsTemplate(bool withDefaults) {
    json parts = json::array();
    for (int i = 0; i < 500; ++i) {
        json sprite = {{"type", "UISprite"}, {"atlas", "tractor"}, {"spriteName", "part" + std::to_string(i)}, {"width", 120}};
        json tween = {{"type", "TweenPosition"}, {"duration", 0.35}, {"method", "QuadOut"}};
        json part = {{"name", "Part" + std::to_string(i)}, {"position", {i * 0.5, i * 0.25, 0}}};
        if (withDefaults) {
            sprite.update({{"height", 100}, {"depth", 0}, {"color", "#ffffffff"}, {"alpha", 1}, {"fillAmount", 1}});
            tween.update({{"delay", 0}, {"style", "Once"}, {"ignoreTimeScale", false}});
            part.update({{"rotation", 0}, {"scale", 1}, {"active", true}});
        }
        part["components"] = {sprite, tween, {{"type", "BoxCollider2D"}, {"size", {120, 80}}}};
        parts.push_back(part);
    }
    return {{"name", "Vehicle"}, {"children", parts}};
}

struct Forms {
    std::string source, written;
    std::vector<uint8_t> binary;
};

Forms SceneForms() {
    Forms f;
    f.source = ReadFile(std::string(WR_SOURCE_DIR) + "/assets/scenes/showcase.scene.json");
    f.written = ReadFile(std::string(WR_RESOURCES_DIR) + "/Scenes/showcase.scene.json");
    f.binary = json::to_msgpack(json::parse(f.written));
    return f;
}

Forms TemplateForms() {
    Forms f;
    f.source = PartsTemplate(true).dump(1);
    f.written = PartsTemplate(false).dump();
    f.binary = json::to_msgpack(PartsTemplate(false));
    return f;
}

template <Forms (*Make)()>
void BM_Parse(benchmark::State& state) {
    static const Forms f = Make();
    const int form = static_cast<int>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        json j = form == 0 ? json::parse(f.source) : form == 1 ? json::parse(f.written) : json::from_msgpack(f.binary);
        benchmark::DoNotOptimize(j);
    }
    bytes = form == 0 ? f.source.size() : form == 1 ? f.written.size() : f.binary.size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(form == 0 ? "source" : form == 1 ? "written JSON" : "MessagePack");
}

BENCHMARK_TEMPLATE(BM_Parse, SceneForms)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Parse, TemplateForms)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
