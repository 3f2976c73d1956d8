#pragma once
// The poster carousel of the promotion view: every autoInterval seconds, or when a poster is
// dragged sideways, every poster slides MoveDis along x and the one that left the row at one end
// joins it at the other. A carousel of two posters or fewer never moves.

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class PosterMove : public Component {
    WR_COMPONENT(PosterMove, Component)
public:
    AnimationCurve _AniCurve;  ///< curve of each move
    /// The posters, in creation order (the promotion view appends them).
    std::vector<Ref<SceneObject>> _PosterLists;
    int32_t MoveDis = 532;  ///< design units of one move
    float MoveTime = 1.0f;  ///< seconds of one move
    bool isMove = false;    ///< a move is running (stays set for good with two posters or fewer)
    std::vector<Vec3> targets;
    float autoInterval = 5.0f;  ///< seconds between automatic moves
    float autoTimer = 0;

    /// +1 moves the posters left, -1 right; nothing while a move runs.
    void Move(int direction);

    void Update() override;

private:
    Routine MoveRoutine(int direction);
    void StartMove(int direction);
};

}  // namespace wr
