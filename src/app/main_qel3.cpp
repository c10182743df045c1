/*
 * Runs the program as the EditionMain edition, set before WinMain starts.
 */
#include "app/WinMain.h"
#include "state/Edition.h"

int main(int argc, char** argv) { Edition = EditionMain; return WinMain(argc, argv); }
