#pragma once
// The busy lock: while a long operation runs, the main window's commands are disabled so that
// the operator cannot start a second one. There is no nesting count: one unlock after two
// locks enables everything. The window's close box is left alone.

namespace vendaro {

void LockMain();
void UnlockMain();

} // namespace vendaro
