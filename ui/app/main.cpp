// Skarvel: the set-up wizard for the KVR-880X network video recorder. Takes no arguments.
#include "ui/app/SkarvelApp.h"

int main(int argc, char** argv) { return RunSkarvel(argc, argv); }
