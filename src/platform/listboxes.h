#pragma once
// How the program's list boxes (combo boxes) take the wheel and typed text.
class QComboBox;

namespace vendaro {

// From now on no closed list box of any window takes the wheel: the turn changes neither its
// choice nor its text, gives it no keyboard focus and goes on to the window around it (which
// may scroll a grid). An open drop-down list scrolls as usual. Idempotent.
void InstallListBoxRules();

// An editable list box whose typed text changes nothing: neither Enter nor leaving the box
// chooses an item or adds one to the list; only a pick from the list (or the arrow keys,
// which walk it) raises its activation.
void PickOnlyListBox(QComboBox* box);

// An editable list box that chooses nothing when the focus leaves it: Qt would choose the item
// the typed text names and announce it as a pick. Enter and picks act as before.
void LeavingChoosesNothing(QComboBox* box);

} // namespace vendaro
