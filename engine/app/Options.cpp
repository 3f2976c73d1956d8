/*
 * Turns the command line into an EngineOptions and holds the usage text that describes it.
 * ParseOptions walks the arguments from left to right, and an option that needs a value also takes
 * the argument after it. Numbers go through ParseNumber, except the fractional seconds. Nothing is
 * applied here: results are only stored in the caller's struct, and the first bad argument ends
 * the walk with a message in error.
 */
#include "engine/app/Engine.h"

#include <charconv>
#include <cstring>

namespace wr {

// The parser does not read this text, so names, limits and defaults are repeated here by hand. A
// change to the 64 to 16384 check of --size, for example, has to be made in both places and in its
// error message.
const char* OptionsHelp() {
    return "usage: wrenchroll [options]\n"
           "  --headless              no window, no sound card; a virtual clock of 1/60 s per frame\n"
           "  --frames N              end after N frames\n"
           "  --seconds S             end after S seconds\n"
           "  --size WxH              window size, 64 to 16384 each way (default 1024x768)\n"
           "  --fullscreen            fill the screen\n"
           "  --scene NAME            open this scene first instead of the splash\n"
           "  --screenshot PATH       write the last frame as PNG (into a folder that exists)\n"
           "  --render                headless: draw every frame\n"
           "  --data-dir DIR          where saved data lives (default: the per-user data folder)\n"
           "  --system-language CODE  pretend the device language is CODE (en, zh_CN, zh_TW, ja, el ...)\n"
           "  --platform NAME         pretend to run on Android or IPhonePlayer\n"
           "  --set Field=Value       override a field of the App asset for this run\n"
           "                          (also MgrData.Field=Value and MgrLanguage.Field=Value)\n"
           "  --offline               the network reads as not reachable\n"
           "  --realtime              headless: keep pace with the wall clock (for runs that wait on the network)\n"
           "  --seed N                seed of the random generator\n"
           "  --trace                 print scene loads, sounds, steps of the workshop and views (see README)\n"
           "  --input FILE            play the timed input of FILE (one event a line, see README)\n"
           "  --autoplay              the game plays itself like a small child\n"
           "  --autoplay-car N        the vehicle autoplay picks (0 to 17)\n"
           "  --autoplay-rounds N     autoplay plays N rounds, then the run ends; one line per round:\n"
           "                          [autoplay] round N vehicle INDEX NAME workshop Ws level Ls hops H finished yes|no\n"
           "  --verbose               keep the log on (warnings, errors) in every build model\n"
           "  --resources DIR         the built Resources folder\n"
           "  --streaming DIR         the built StreamingAssets folder\n"
           "  --stats FILE            at exit, write frame times, loads, memory and fill figures as JSON\n"
           "  --strip-limit TEXELS    pictures of more texels go to the renderer in strips (default 524288 in a\n"
           "                          window; headless, pictures stay whole unless this is given)\n";
}

namespace {
// Succeeds only when the whole string is one number that fits T. Because from_chars takes no
// leading space or plus sign, " 5" and "+5" fail, and so does an empty string. On a number too
// large for T, out keeps its old value.
template <class T>
bool ParseNumber(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    // from_chars stops quietly at the first character it cannot use: "12x" gives 12 with ptr at
    // the x. Comparing ptr with end is what rejects such input.
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

// Expects error to be empty on entry, since several branches below write their own message only
// then. On false, the options before the bad one are already stored in o, so o should not be used.
// A repeated option overwrites its earlier value, except --set, which collects.
bool ParseOptions(int argc, char** argv, EngineOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i forward, so the loop does not see the value as an option of its own. The next
        // argument is taken whatever it looks like; that lets "--autoplay-car -1" reach the range
        // check instead of failing as a missing value.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--render") {
            o.render = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames") {
            long long n = 0;
            // Two failures share this exit. When the value is missing, value() has already written
            // its message and the empty test keeps it; when the number is bad, error is still
            // empty and gets the text here. The other numeric options use the same form.
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return error.empty() ? (error = "--frames needs a positive count", false) : false;
            o.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double s = std::strtod(v, &end);
            // *end rejects trailing text such as "5s". Writing !(s > 0) rather than s <= 0 also
            // refuses NaN, and it catches an empty value, for which strtod returns 0.
            if (!end || *end || !(s > 0)) {
                error = "--seconds needs a positive number";
                return false;
            }
            o.seconds = s;
        } else if (a == "--size") {
            if (!value(v)) return false;
            const std::string s = v;
            const size_t x = s.find('x');
            int w = 0, h = 0;
            // For "1024x768" the x is at 4, giving "1024" and "768". Only the first x splits, so
            // "10x20x30" leaves "20x30", which ParseNumber refuses. The range tests come last
            // because w and h mean something only after both parses succeed.
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), w) || !ParseNumber(s.substr(x + 1).c_str(), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size needs WxH with each side from 64 to 16384, for example 1024x768";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--autoplay-car") {
            // Parses straight into o, unlike --frames, so a refused -1 stays there when false is
            // returned.
            if (!value(v) || !ParseNumber(v, o.autoplayCar) || o.autoplayCar < 0)
                return error.empty() ? (error = "--autoplay-car needs a vehicle index", false) : false;
            // Choosing a vehicle implies autoplay, so --autoplay need not be given as well;
            // --autoplay-rounds does the same.
            o.autoplay = true;
        } else if (a == "--autoplay-rounds") {
            if (!value(v) || !ParseNumber(v, o.autoplayRounds) || o.autoplayRounds < 1)
                return error.empty() ? (error = "--autoplay-rounds needs a number of rounds, 1 or more", false) : false;
            o.autoplay = true;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return error.empty() ? (error = "--seed needs a number", false) : false;
        } else if (a == "--stats") {
            if (!value(v)) return false;
            o.stats = v;
        } else if (a == "--strip-limit") {
            if (!value(v) || !ParseNumber(v, o.stripLimit) || o.stripLimit < 1)
                return error.empty() ? (error = "--strip-limit needs a number of texels, 1 or more", false) : false;
        } else if (a == "--set") {
            if (!value(v)) return false;
            const std::string s = v;
            const size_t eq = s.find('=');
            // The first equals sign splits, so "MgrData.Title=a=b" gives the field "MgrData.Title"
            // and the value "a=b". An empty value ("Field=") is accepted; an empty field name is
            // not.
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs Field=Value";
                return false;
            }
            // Pairs keep their command line order, and a field given twice is stored twice.
            o.sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--input") {
            if (!value(v)) return false;
            o.input = v;
        } else if (a == "--scene" || a == "--screenshot" || a == "--data-dir" || a == "--system-language" || a == "--platform" ||
                   a == "--resources" || a == "--streaming") {
            if (!value(v)) return false;
            if (!*v) {
                error = a + " needs a value, not an empty one";
                return false;
            }
            // The last branch has no test of its own: an option added to the condition above but
            // not to this chain would overwrite streamingDir.
            std::string* target = a == "--scene"             ? &o.scene
                                  : a == "--screenshot"      ? &o.screenshot
                                  : a == "--data-dir"        ? &o.dataDir
                                  : a == "--system-language" ? &o.systemLanguage
                                  : a == "--platform"        ? &o.platform
                                  : a == "--resources"       ? &o.resourcesDir
                                                             : &o.streamingDir;
            *target = v;
        } else if (a == "--help" || a == "-h") {
            // Help also returns false, with the word "help" in place of a message; the caller has
            // to compare error with it to tell a request for help from a mistake.
            error = "help";
            return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace wr
