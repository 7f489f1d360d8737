// Ctrl+C (SIGINT) and SIGTERM while skarvel-cli works on recorders. The first one only marks the
// run as interrupted: the command then says what the recorders go on doing by themselves (a
// format cannot be called back) and stops its own work. A second one ends the program at once.
#pragma once

// Installs the handlers; call once, before the work starts.
void WatchForInterrupt();
// True once an interrupt came.
bool Interrupted();
