#pragma once
// What the game may ask of the device: which platform it is, where its files live, the system
// language, the network, the browser and quitting.

#include "engine/core/Enum.h"

#include <functional>
#include <string>

namespace wr {

WR_ENUM(RuntimePlatform, LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer)

/// System languages by their usual English names; the game's language table maps from these.
WR_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
        Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
        Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish,
        Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Persian, Malay, Unknown)

WR_ENUM(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork)

class Platform {
public:
    static RuntimePlatform GetPlatform() { return s_platform; }
    /// Tests and --platform pretend to be another device.
    static void SetPlatform(RuntimePlatform p) { s_platform = p; }
    static bool IsMobile() { return s_platform == RuntimePlatform::Android || s_platform == RuntimePlatform::IPhonePlayer; }

    /// Where saved data lives; ends without a slash.
    static const std::string& GetPersistentDataPath() { return s_dataPath; }
    static void SetPersistentDataPath(std::string p);
    /// The read-only folder of bundles shipped with the game; ends without a slash.
    static const std::string& GetStreamingAssetsPath() { return s_streamingPath; }
    static void SetStreamingAssetsPath(std::string p) { s_streamingPath = std::move(p); }

    /// The system language, from SDL's preferred locales unless set by --system-language.
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage l) {
        s_language = l;
        s_languageSet = true;
    }
    /// Maps a locale code ("en", "zh_CN", "zh-Hant", "ja") to a system language.
    static SystemLanguage LanguageFromLocale(const std::string& code);
    /// The codes LanguageFromLocale knows, for messages ("zh_CN, zh_TW, af, ar, ...").
    static std::string LanguageCodes();

    /// Whether the internet can be reached. A phone port answers through its provider (the OS's
    /// own answer); a desktop is reachable unless a test or --offline says otherwise.
    static NetworkReachability GetInternetReachability() {
        return s_reachabilityProvider ? s_reachabilityProvider() : s_reachability;
    }
    static void SetInternetReachability(NetworkReachability r) { s_reachability = r; }
    static void SetReachabilityProvider(std::function<NetworkReachability()> provider) {
        s_reachabilityProvider = std::move(provider);
    }
    static bool IsNetworkReachable() { return GetInternetReachability() != NetworkReachability::NotReachable; }

    /// Opens a web address in the system browser (never through a shell). Returns false when refused.
    static bool OpenURL(const std::string& url);
    /// The last address asked for, for tests and the log.
    static const std::string& LastOpenedURL() { return s_lastUrl; }
    /// Headless runs record the address instead of opening a browser.
    static void SetOpenUrlEnabled(bool on) { s_openUrlEnabled = on; }

    static void Quit();
    static bool QuitRequested() { return s_quit; }
    static void ClearQuit() { s_quit = false; }

    static int GetTargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    static void Reset();

private:
    static inline RuntimePlatform s_platform = RuntimePlatform::LinuxPlayer;
    static inline std::string s_dataPath;
    static inline std::string s_streamingPath;
    static inline SystemLanguage s_language = SystemLanguage::English;
    static inline bool s_languageSet = false;
    static inline NetworkReachability s_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline std::function<NetworkReachability()> s_reachabilityProvider;
    static inline std::string s_lastUrl;
    static inline bool s_openUrlEnabled = true;
    static inline bool s_quit = false;
    static inline int s_targetFrameRate = -1;
};

}  // namespace wr
