#pragma once
// The kinds and states of the driving levels.

#include "engine/core/Enum.h"

namespace wr {

/// The kind of a level; picks its music.
WR_ENUM(ExpType, City, DongXue, Hill, Road)

/// Who drives: a finger is down (PlayerControl), nobody (SystemControl, unused), or the wheels roll free.
WR_ENUM(CarControlState, PlayerControl, SystemControl, LostControl)

/// What the driven vehicle is doing; Arrive is final.
WR_ENUM(CarAction, Forward, Back, Brake, Jump, Inertia, Arrive)

}  // namespace wr
