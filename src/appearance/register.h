#pragma once
// The appearance's part in the running program: the skins at start-up, the clock on every new
// main window, the about box of the toolbar and the tips at the end of start-up.

namespace vendaro {

class Program;

void RegisterAppearance(Program& program);

} // namespace vendaro
