#pragma once
// Solves a view's constraints for its direct subviews at its layout pass. Per
// axis, each subview that does not translate its autoresizing mask has two
// unknowns (its leading edge and its size); every constraint is one linear
// equation. Equations go in by priority, required first, the subviews'
// intrinsic sizes at the low priority after them: a required equation that
// contradicts the ones before it is dropped (as the platform breaks a
// constraint) and reported, an optional one is skipped. Unknowns still open
// afterwards are reported as ambiguous and keep their current values.

class UIView;

namespace ConstraintSolver {

void solveIfNeeded(UIView& view);

}  // namespace ConstraintSolver
