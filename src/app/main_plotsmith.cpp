/*
 * Runs the program as the EditionMapBuilder edition, set before WinMain starts.
 */
#include "app/WinMain.h"
#include "state/Edition.h"

int main(int argc, char** argv) { Edition = EditionMapBuilder; return WinMain(argc, argv); }
