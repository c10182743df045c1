/*
 * Runs the program as the EditionTileMap edition, set before WinMain starts.
 */
#include "app/WinMain.h"
#include "state/Edition.h"

int main(int argc, char** argv) { Edition = EditionTileMap; return WinMain(argc, argv); }
