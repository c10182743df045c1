/*
 * Runs the program as the EditionPro edition, set before WinMain starts.
 */
#include "app/WinMain.h"
#include "state/Edition.h"

int main(int argc, char** argv) { Edition = EditionPro; return WinMain(argc, argv); }
