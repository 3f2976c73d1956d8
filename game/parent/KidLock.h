#pragma once
// The one road out of the app: store pages, rating pages and the privacy page all leave
// through here. With the build's kid lock on (App._UseKidLock) the action waits behind the
// number gate; addresses open with the platform's opener, never through a shell.

#include <functional>
#include <string>

namespace wr {

class SceneObject;

class KidLock {
public:
    /// Whether the build puts the number gate in front of actions that leave the app.
    static bool IsOn();
    /// Runs `action` behind the number gate when the lock is on (the gate is returned; null when it
    /// could not open, and then the action never runs), otherwise at once (null returned).
    static SceneObject* Run(std::function<void()> action);
    /// Opens an address outside the game now, without any gate.
    static bool OpenUrl(const std::string& url);
    /// OpenUrl behind the gate when the lock is on.
    static void OpenUrlGated(const std::string& url);
};

}  // namespace wr
