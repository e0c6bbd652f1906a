#pragma once
// Small enumerations shared by the tween classes and their public handles.
namespace engine {

/// Restart jumps back to the start each loop; Yoyo runs every other loop backwards;
/// Incremental starts each loop where the previous one ended.
enum class LoopType { Restart, Yoyo, Incremental };

/// Restricts a vector tween (or a look-at turn) to one axis; None animates all of them.
enum class AxisConstraint { None, X, Y, Z };

/// Fast takes the shortest way round on each Euler axis (never more than 180 degrees);
/// FastBeyond360 turns by the plain difference between start and end angles.
enum class RotateMode { Fast, FastBeyond360 };

/// How a tween is moved to a position: Update fires every callback; Goto (used by
/// Complete) skips OnStart, OnStepComplete and the sequence-internal ones.
enum class UpdateMode { Update, Goto };

}  // namespace engine
